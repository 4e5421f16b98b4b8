/*
 * Builds zip archives and folders in a temporary directory and checks what unpacking and packing
 * let through. Unpacking looks over the entries first, so a forbidden name, type or declared size
 * leaves nothing on disk; what passes is written with owner-only permissions. Packing takes named
 * top entries of a folder, turns links to files inside it into copies, and leaves out links that
 * lead outside and special files. Both return nothing on success and otherwise a reason, and the
 * round trip tests join them by unpacking what was just packed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <thread>

#include "Plugin/PackageArchive.h"
#include "support/LogCapture.h"
#include "support/PluginFolders.h"
#include "support/ZipBuilder.h"

namespace {

// Every file below `folder`, with its size.
QMap<QString, qint64> filesBelow(const QString& folder) {
    QMap<QString, qint64> files;
    // Without Hidden and System, a dot file or a FIFO that slipped through would go unlisted and
    // the comparisons would miss it. Folders are not listed, so tests check those separately.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir(folder).relativeFilePath(it.filePath()), it.fileInfo().size());
    }
    return files;
}

mode_t permissionBits(const QString& path) {
    // Zeroed, so that a failed stat reads as mode 0, which matches none of the modes the tests
    // expect.
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

// Opens the FIFOs for writing once `afterMs` have passed, freeing a reader that waits
// on one: a packing that blocks then fails on its time instead of hanging the tests.
class FifoWriters {
  public:
    FifoWriters(QStringList fifos, int afterMs) {
        // Started in the body, once both members exist, because the thread reads `done_` right
        // away.
        thread_ = std::thread([this, fifos = std::move(fifos), afterMs] {
            QElapsedTimer waited;
            waited.start();
            while (!done_) {
                for (const QString& fifo : fifos) {
                    if (waited.elapsed() < afterMs) break;
                    // With O_NONBLOCK this open fails at once when nobody reads the FIFO, so this
                    // thread cannot get stuck itself. When a reader waits, opening and closing
                    // lets it go on and meet the end of the file.
                    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0) ::close(writer);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    // The flag has to be set before the join, or the loop would never end.
    ~FifoWriters() {
        done_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class PackageArchiveTest : public ::testing::Test {
  protected:
    QString archive() const { return root_.path() + "/package.zip"; }
    QString unpackFolder() const { return root_.path() + "/unpacked"; }

    std::optional<QString> unpack(const std::function<void(ZipBuilder&)>& build,
                                  const PackageArchive::Limits& limits = {}) {
        {
            // The inner scope ends the builder's life before unpack opens the archive.
            ZipBuilder zip(archive());
            build(zip);
        }
        QDir().mkpath(unpackFolder());
        return PackageArchive::unpack(archive(), unpackFolder(), limits);
    }

    QTemporaryDir root_;
};

TEST_F(PackageArchiveTest, RefusesHostileEntriesBeforeWritingAnything) {
    // One file of this size, 1,048,576 bytes, fits the last case's limit of 1,048,586. Two of them
    // make 2,097,152 and pass it, so the limit has to count the sum.
    const QByteArray megabyte(1 << 20, 'x');
    struct Case {
        const char* what;
        std::function<void(ZipBuilder&)> build;
        PackageArchive::Limits limits;
        const char* reason;
    };
    // The harmless `ok.txt` ahead of a bad entry would be left on disk by an unpacker that checks
    // entries as it writes them.
    const std::vector<Case> cases{
        {"absolute", [](ZipBuilder& z) { z.file("ok.txt").file("/tmp/evil"); }, {}, "absolute name"},
        {"drive letter", [](ZipBuilder& z) { z.file("ok.txt").file("C:/evil"); }, {}, "drive letter"},
        {"backslash", [](ZipBuilder& z) { z.file("ok.txt").file("a\\..\\evil"); }, {}, "backslash in name"},
        {"dot-dot", [](ZipBuilder& z) { z.file("ok.txt").file("a/../../evil"); }, {}, "\"..\" in name"},
        {"link",
         [](ZipBuilder& z) { z.file("ok.txt").add({.name = "link", .data = "/etc", .mode = S_IFLNK | 0777}); },
         {},
         "link"},
        {"device",
         [](ZipBuilder& z) { z.file("ok.txt").add({.name = "dev", .mode = S_IFCHR | 0600}); },
         {},
         "device or special file"},
        {"encrypted",
         [](ZipBuilder& z) { z.file("ok.txt").add({.name = "secret", .data = "x", .encrypted = true}); },
         {},
         "encrypted"},
        {"too many entries",
         [](ZipBuilder& z) {
             // Counts from 0 through 10,000, which makes 10,001 entries, one more than allowed.
             for (int i = 0; i <= 10'000; ++i) z.file(QString::number(i));
         },
         {},
         "over 10,000 entries"},
        {"declares over 1 GiB",
         [](ZipBuilder& z) {
             // The entry holds one byte but declares 2^30 + 1, so the refusal must come from the
             // declared size.
             z.file("ok.txt").add({.name = "bomb", .data = "x", .declaredSize = (quint64(1) << 30) + 1});
         },
         {},
         "over 1 GiB"},
        {"over a smaller limit",
         [&](ZipBuilder& z) { z.file("a", megabyte).file("b", megabyte); },
         {.bytes = (1 << 20) + 10},
         "over 1,048,586 bytes"},
    };
    for (const Case& c : cases) {
        const auto error = unpack(c.build, c.limits);
        ASSERT_TRUE(error) << c.what;
        EXPECT_TRUE(error->contains(QLatin1String(c.reason))) << c.what << ": " << error->toStdString();
        EXPECT_TRUE(filesBelow(unpackFolder()).isEmpty()) << c.what;
        // Looks beside the target folder as well: `a/../../evil` would land here, and so would a
        // leftover working file.
        EXPECT_EQ(QDir(root_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"package.zip", "unpacked"}))
            << c.what;
        // The next case needs an empty folder, since any file found there counts as written by it.
        QDir(unpackFolder()).removeRecursively();
    }
}

TEST_F(PackageArchiveTest, StopsAnEntryThatYieldsMoreThanItDeclared) {
    // A megabyte behind a directory that claims a kilobyte: nothing past the claim is written.
    const auto error = unpack(
        [](ZipBuilder& z) { z.add({.name = "small.txt", .data = QByteArray(1 << 20, 'x'), .declaredSize = 1024}); });
    ASSERT_TRUE(error);
    // A partial file may stay behind, or none at all; the test only holds it to the 1024 bytes
    // claimed.
    for (const qint64 size : filesBelow(unpackFolder())) EXPECT_LE(size, 1024);
}

TEST_F(PackageArchiveTest, UnpacksFoldersOwnerOnlyKeepingTheExecuteBit) {
    // Only `plugin/` has an entry of its own; `bin` and `deep/er` must be created from the names
    // of the files inside them.
    const auto error = unpack([](ZipBuilder& z) {
        z.add({.name = "plugin/", .mode = S_IFDIR | 0755})
            .file("plugin/config.json", "{}", 0644)
            .file("plugin/bin/run.sh", "#!/bin/sh\n", 0755)
            .file("plugin/deep/er/data.txt", "data", 0666);
    });
    ASSERT_FALSE(error) << error->toStdString();
    EXPECT_EQ(
        filesBelow(unpackFolder()),
        (QMap<QString, qint64>{{"plugin/config.json", 2}, {"plugin/bin/run.sh", 10}, {"plugin/deep/er/data.txt", 4}}));
    // Group and other rights are dropped: 0644 becomes 0600, and 0755 becomes 0700, keeping the
    // owner's execute bit. A folder gets 0700 even when the archive gives it no mode, as with
    // `deep`.
    EXPECT_EQ(permissionBits(unpackFolder() + "/plugin/config.json"), 0600);
    EXPECT_EQ(permissionBits(unpackFolder() + "/plugin/bin/run.sh"), 0700);
    EXPECT_EQ(permissionBits(unpackFolder() + "/plugin/deep"), 0700);
}

TEST_F(PackageArchiveTest, RefusesWhatIsNoZipArchive) {
    writeFile(archive(), "not a zip");
    EXPECT_EQ(PackageArchive::unpack(archive(), root_.path()), "not a zip archive");
    // A file that does not exist gets the same reason as one with other contents.
    EXPECT_EQ(PackageArchive::unpack(root_.path() + "/missing.zip", root_.path()), "not a zip archive");
}

TEST_F(PackageArchiveTest, PackedFolderUnpacksTheSameWithModesAndLinksInsideAsFiles) {
    const QString source = root_.path() + "/source";
    writeFile(source + "/config.json", "{}");
    writeFile(source + "/run.sh", "#!/bin/sh\n");
    QFile::setPermissions(source + "/run.sh", QFile::permissions(source + "/run.sh") | QFileDevice::ExeOwner);
    writeFile(source + "/sub/.hidden-inside", "kept");
    QDir().mkpath(source + "/empty");
    // Of the three links, only this one points to a file within the source. It is packed as a copy
    // of `config.json` and so comes out with the same 2 bytes; the others are named in `entries`
    // and still left out.
    QFile::link(source + "/config.json", source + "/sub/link-inside");
    QFile::link("/etc/hostname", source + "/link-outside");
    writeFile(root_.path() + "/outside/secret", "secret");
    QFile::link(root_.path() + "/outside", source + "/folder-link");

    std::vector<double> fractions;
    // Only top names are asked for; what lies in `sub`, the dot file included, comes along with
    // it.
    const QStringList entries{"config.json", "run.sh", "sub", "empty", "link-outside", "folder-link"};
    ASSERT_EQ(PackageArchive::pack(source, entries, archive(), [&](double f) { fractions.push_back(f); }),
              std::nullopt);
    ASSERT_FALSE(fractions.empty());
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);

    QDir().mkpath(unpackFolder());
    ASSERT_EQ(PackageArchive::unpack(archive(), unpackFolder()), std::nullopt);
    EXPECT_EQ(
        filesBelow(unpackFolder()),
        (QMap<QString, qint64>{{"config.json", 2}, {"run.sh", 10}, {"sub/.hidden-inside", 4}, {"sub/link-inside", 2}}));
    // An empty folder does not show in the file list, so it needs a check of its own.
    EXPECT_TRUE(QFileInfo(unpackFolder() + "/empty").isDir());
    EXPECT_FALSE(QFileInfo(unpackFolder() + "/sub/link-inside").isSymLink());
    EXPECT_EQ(permissionBits(unpackFolder() + "/run.sh"), 0700);
    EXPECT_EQ(permissionBits(unpackFolder() + "/config.json"), 0600);
}

// Only folders and regular files go in: a FIFO (at the top or deeper), a link to a device
// and a link to a FIFO inside the folder are left out at once, one log line naming each.
TEST_F(PackageArchiveTest, PackLeavesOutWhatIsNoRegularFileOrFolder) {
    const QString source = root_.path() + "/source";
    writeFile(source + "/config.json", "{}");
    QDir().mkpath(source + "/sub");
    const QStringList fifos{source + "/pipe", source + "/sub/pipe"};
    // A plain open for reading waits on a FIFO until a writer comes, so packing must not simply
    // open and read these.
    for (const QString& fifo : fifos) ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", source + "/zero"));
    ASSERT_TRUE(QFile::link(source + "/pipe", source + "/pipe-link"));
    // The writers step in after 4 seconds, past the 2 second bound below, so a packing that blocks
    // is freed but still fails the test.
    const FifoWriters writers(fifos, 4000);

    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(PackageArchive::pack(source, {"config.json", "pipe", "sub", "zero", "pipe-link"}, archive()),
              std::nullopt);
    EXPECT_LT(timer.elapsed(), 2000) << "packing must not wait on a FIFO";

    QDir().mkpath(unpackFolder());
    ASSERT_EQ(PackageArchive::unpack(archive(), unpackFolder()), std::nullopt);
    EXPECT_EQ(filesBelow(unpackFolder()), (QMap<QString, qint64>{{"config.json", 2}}));
    // `sub` held nothing but a FIFO and is still packed, now as an empty folder.
    EXPECT_TRUE(QFileInfo(unpackFolder() + "/sub").isDir());
    for (const QString& left : {source + "/pipe", source + "/sub/pipe", source + "/zero", source + "/pipe-link"}) {
        QStringList lines;
        for (const QString& message : log.messages()) {
            // Matching the full path after the colon tells `/pipe` from `/sub/pipe`, and endsWith
            // keeps `/pipe-link` from counting for `/pipe`.
            if (message.startsWith("Left out of the package, ") && message.endsWith(": " + left)) lines.append(message);
        }
        EXPECT_EQ(lines.size(), 1) << left.toStdString() << "\n" << log.messages().join('\n').toStdString();
    }
}

// A folder holding more entries or bytes than an install accepts is refused before anything
// is read, saying which bound it passed; one just within both packs.
TEST_F(PackageArchiveTest, PackRefusesAFolderOverThePackageLimits) {
    const QString source = root_.path() + "/source";
    writeFile(source + "/a", "12");
    writeFile(source + "/sub/b", "3456");
    // The folder itself counts as an entry, beside `a` and `sub/b`. Limits are inclusive: exactly
    // 3 entries and 6 bytes pass, while a limit one lower on either is refused.
    const QStringList entries{"a", "sub"};  // three entries, six bytes
    const struct {
        PackageArchive::Limits limits;
        std::optional<QString> error;
    } cases[] = {
        {{.entries = 2, .bytes = 100}, "over 2 entries"},
        {{.entries = 100, .bytes = 5}, "over 5 bytes"},
        {{.entries = 3, .bytes = 6}, std::nullopt},
    };
    for (const auto& c : cases) {
        QFile::remove(archive());
        EXPECT_EQ(PackageArchive::pack(source, entries, archive(), {}, c.limits), c.error)
            << c.limits.entries << " entries, " << c.limits.bytes << " bytes";
    }
}

}  // namespace
