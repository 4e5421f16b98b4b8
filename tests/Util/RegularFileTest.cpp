#include "Util/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Util/PluginFile.h"
#include "support/LogCapture.h"

// Each kind of file that is not a regular one within the bound is refused unread, and
// says why: a FIFO without a writer neither blocks nor counts as missing.
TEST(RegularFile, RefusesWhatIsNoRegularFileWithinTheBoundAndSaysWhy) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    QFile large(dir.filePath("large"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(101));
    large.close();
    QFile small(dir.filePath("small"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly) && small.write("text") == 4);
    small.close();

    const std::pair<const char*, std::optional<FileRefusal>> cases[] = {
        {"missing", FileRefusal::missing},   {"fifo", FileRefusal::notRegular}, {"zero", FileRefusal::notRegular},
        {"folder", FileRefusal::notRegular}, {"large", FileRefusal::tooLarge},  {"small", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        FileRefusal refusal = FileRefusal::unreadable;
        const std::optional<QByteArray> content = readRegularFile(dir.filePath(name), 100, &refusal);
        EXPECT_EQ(content.has_value(), !expected) << name;
        if (expected) {
            EXPECT_EQ(refusal, *expected) << name;
        }
        // Opened to be read in pieces, the same checks give the same answer.
        const auto opened = OpenedRegularFile::open(dir.filePath(name), 100);
        EXPECT_EQ(std::holds_alternative<OpenedRegularFile>(opened), !expected) << name;
        if (expected) {
            EXPECT_EQ(std::get<FileRefusal>(opened), *expected) << name;
        }
    }
    EXPECT_EQ(readRegularFile(dir.filePath("small"), 100), QByteArray("text"));
}

// Read in pieces, a file gives what it held when opened: bytes it gains later are not
// read, so a bound checked at the opening holds however the file grows.
TEST(RegularFile, AnOpenedFileReadsNoFurtherThanItsSizeWhenOpened) {
    QTemporaryDir dir;
    QFile growing(dir.filePath("growing"));
    ASSERT_TRUE(growing.open(QIODevice::WriteOnly) && growing.write("0123456789") == 10);
    growing.flush();
    auto opened = OpenedRegularFile::open(growing.fileName(), 10);
    ASSERT_TRUE(std::holds_alternative<OpenedRegularFile>(opened));
    auto& file = std::get<OpenedRegularFile>(opened);
    ASSERT_EQ(growing.write("more bytes"), 10);
    growing.flush();

    EXPECT_EQ(file.size(), 10);
    QByteArray read;
    char piece[4];
    for (std::optional<qint64> count; (count = file.read(piece, sizeof piece)) && *count > 0;)
        read.append(piece, *count);
    EXPECT_EQ(read, "0123456789");
}

// A plugin's refused file is logged once, for its plugin, with what it is and its limit;
// a missing one is left to the caller to report.
TEST(PluginFile, ARefusedFileIsLoggedOnceWithItsKindAndLimit) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("icon.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    LogCapture log;
    EXPECT_FALSE(readPluginFile(fifo, PluginFileKind::icon, "files.plugin"));
    EXPECT_FALSE(readPluginFile(dir.filePath("missing.png"), PluginFileKind::icon, "files.plugin"));
    const auto lines = log.pluginLines("files.plugin");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "Refused the icon " + fifo +
                                    ": not a regular file; a plugin's icon must be a regular file of at most 8 MiB.");
}
