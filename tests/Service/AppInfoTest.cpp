/*
 * Checks the small JSON record the app keeps about itself, at three levels: parsing with defaults,
 * reading and writing the file, and the store that holds one record per run. The store gets its
 * path from a function, so the tests can offer a good path, a missing folder or no path at all.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>

#include "Service/AppInfo.h"
#include "support/LogCapture.h"

// Each key falls back on its own: the number 12 is no string, so the version stays "0", and the
// string "no" is no boolean, so the flag stays true, while the valid userID is kept.
TEST(AppInfo, MissingOrMistypedKeysKeepTheirDefaults) {
    const auto info = AppInfo::fromJson(
        QJsonDocument::fromJson(R"({"version": 12, "userID": "U", "highlightMainContextMenuAtFirstRun": "no"})")
            .object());
    EXPECT_EQ(info.version, "0");
    EXPECT_EQ(info.userID, "U");
    EXPECT_TRUE(info.highlightMainContextMenuAtFirstRun);
}

TEST(AppInfo, NewRecordHasARandomUpperCaseUuid) {
    const AppInfo first = AppInfo::makeNew();
    EXPECT_EQ(first.version, "0");
    // 32 hexadecimal digits and 4 hyphens; the braces QUuid adds by default would make it 38.
    EXPECT_EQ(first.userID.size(), 36);
    EXPECT_EQ(first.userID, first.userID.toUpper());
    EXPECT_FALSE(QUuid::fromString(first.userID).isNull());
    EXPECT_NE(AppInfo::makeNew().userID, first.userID);
}

TEST(AppInfo, WrittenRecordReadsBackAndIsPrivate) {
    QTemporaryDir folder;
    const QString path = folder.filePath("appInfo.dat");
    EXPECT_EQ(readAppInfo(path), std::nullopt);

    AppInfo info = AppInfo::makeNew();
    info.version = "42";
    info.highlightMainContextMenuAtFirstRun = false;
    ASSERT_TRUE(writeAppInfo(info, path));
    EXPECT_EQ(readAppInfo(path), info);
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // An array where an object is expected, JSON cut short, and an empty file all read as no
    // record, just like a missing file.
    for (const QByteArray& broken : {QByteArray("[1,2]"), QByteArray("{\"version\":"), QByteArray()}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
        file.close();
        EXPECT_EQ(readAppInfo(path), std::nullopt) << broken.constData();
    }
    // A write that cannot happen is reported, not passed off as success.
    EXPECT_FALSE(writeAppInfo(info, folder.filePath("missing/appInfo.dat")));
}

TEST(AppInfoStore, KeepsOneRecordPerRunAndSavesItOnlyWhenAsked) {
    QTemporaryDir folder;
    const QString path = folder.filePath("appInfo.dat");
    AppInfoStore store([&] { return std::optional(path); });
    const AppInfo made = store.appInfo();
    // A new record has a random userID, so equality shows that the second call did not make
    // another.
    EXPECT_EQ(store.appInfo(), made) << "the record is made once and kept";
    EXPECT_FALSE(QFile::exists(path)) << "a new record is not saved by reading it";

    AppInfo changed = made;
    changed.version = "7";
    store.setAppInfo(changed);
    ASSERT_TRUE(store.saveAppInfo());
    // A second store on the same path stands for the next start of the app and has to get the
    // record from disk.
    AppInfoStore nextRun([&] { return std::optional(path); });
    EXPECT_EQ(nextRun.appInfo(), changed);
}

TEST(AppInfoStore, FailuresSayWhatWentWrong) {
    QTemporaryDir folder;
    AppInfoStore noDataFolder([] { return std::optional<QString>(); });
    AppInfoStore noFile([&] { return std::optional(folder.filePath("appInfo.dat")); });
    AppInfoStore noFolder([&] { return std::optional(folder.filePath("missing/appInfo.dat")); });
    // The calls are wrapped in functions so that they run in the loop, after that case's
    // LogCapture exists. For the failed save only the "Error: " prefix is compared.
    const struct {
        const char* what;
        std::function<bool()> failed;
        QString line;
    } cases[] = {
        {"load, no data folder", [&] { return !noDataFolder.loadAppInfo(); }, "Can't find appInfoFilePath!"},
        {"save, no data folder", [&] { return !noDataFolder.saveAppInfo(); }, "Can't find appInfoFilePath!"},
        {"load, no file yet", [&] { return !noFile.loadAppInfo(); }, "App Info file not found."},
        {"save, folder missing", [&] { return !noFolder.saveAppInfo(); }, "Error: "},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_TRUE(c.failed()) << c.what;
        EXPECT_TRUE(log.contains(c.line)) << c.what << ": " << log.messages().join(" | ").toStdString();
    }
}
