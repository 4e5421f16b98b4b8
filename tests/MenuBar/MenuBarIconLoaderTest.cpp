#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "DataModel/WPlugin.h"
#include "MenuBar/MenuBarIconLoader.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/InstalledPluginFile.h"
#include "support/LogCapture.h"
#include "support/PluginFolders.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

namespace {

void savePNG(const QString& path, QSize size, QColor color) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, "PNG"));
}

class MenuBarIconLoaderTest : public ::testing::Test {
  protected:
    // A stored plugin whose folder is `root/identifier`.
    QString install(const QString& identifier) {
        const QString folder = root.filePath(identifier);
        QDir().mkpath(folder);
        PluginRow(identifier).folder(folder).store();
        return folder;
    }

    // The icon once the loader has read it on its worker.
    std::optional<QImage> icon(const QString& path, const QString& identifier, qreal scale) {
        if (std::optional<QImage> kept = loader.menuBarIcon(path, identifier, scale)) return kept;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !loader.reading(identifier); }, 5000));
        return loader.menuBarIcon(path, identifier, scale);
    }

    TempDatabase database;
    QTemporaryDir root;
    NotificationCenter notifications;
    MenuBarIconLoader loader{notifications, installedPluginFile};
};

TEST(MenuBarIconLoaderBox, LargeIconsShrinkIntoTheBoxKeepingTheirShape) {
    const struct {
        QSize image;
        qreal scale;
        QSize expected;
    } cases[] = {
        {{10, 36}, 2, {10, 36}}, {{100, 100}, 2, {36, 36}}, {{40, 10}, 1, {20, 5}},
        {{20, 18}, 1, {20, 18}}, {{60, 20}, 1, {20, 7}},  // too wide, then too high no more
        {{10, 90}, 1, {2, 18}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(MenuBarIconLoader::fittedSize(test.image, MenuBarIconLoader::iconBox(test.scale)), test.expected)
            << test.image.width() << "x" << test.image.height() << " at " << test.scale;
    }
    EXPECT_EQ(MenuBarIconLoader::iconBox(2), QSize(40, 36));
}

TEST_F(MenuBarIconLoaderTest, LoadsFittedIconsAndReportsWhyOthersFail) {
    const QString folder = install("icons.plugin");
    savePNG(folder + "/big.png", {100, 100}, Qt::red);
    writeFile(folder + "/text.png", "not an image");
    savePNG(root.filePath("outside.png"), {4, 4}, Qt::red);

    const std::optional<QImage> big = icon("big.png", "icons.plugin", 2);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), QSize(36, 36));

    const std::pair<QString, QString> failures[] = {
        {"../outside.png", "Invalid icon path"},
        {"../../../../../../../etc/hosts", "Invalid icon path"},
        {"missing.png", "No such file: "},
        {"text.png", "Invalid image file: "},
    };
    for (const auto& [path, message] : failures) {
        LogCapture log;
        EXPECT_FALSE(icon(path, "icons.plugin", 1)) << path.toStdString();
        EXPECT_FALSE(log.pluginLines("icons.plugin", message).empty()) << path.toStdString();
    }
    LogCapture log;
    EXPECT_FALSE(icon("big.png", "unknown.plugin", 1));
    EXPECT_FALSE(log.pluginLines("unknown.plugin", "Invalid icon path").empty());
}

// The asking (main) thread never reads the file: the icon follows, announced for its
// plugin; an icon that cannot be had is remembered, so it is reported once.
TEST_F(MenuBarIconLoaderTest, IconsAreReadOnAWorkerAndFailuresReportedOnce) {
    const QString folder = install("worker");
    savePNG(folder + "/ok.png", {6, 6}, Qt::red);
    writeFile(folder + "/text.png", "not an image");

    QSignalSpy loaded(&loader, &MenuBarIconLoader::loaded);
    EXPECT_FALSE(loader.menuBarIcon("ok.png", "worker", 1)) << "not read on the asking thread";
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(loaded.first().first().toString(), "worker");
    EXPECT_EQ(loader.menuBarIcon("ok.png", "worker", 1)->size(), QSize(6, 6));

    LogCapture log;
    EXPECT_FALSE(icon("text.png", "worker", 1));
    EXPECT_FALSE(icon("text.png", "worker", 1));
    EXPECT_EQ(log.pluginLines("worker", "Invalid image file: ").size(), 1u);
}

TEST_F(MenuBarIconLoaderTest, CachedIconsAreReadAgainAfterTheirPluginReloads) {
    const QString folder = install("cached");
    const QString other = install("other");
    savePNG(folder + "/icon.png", {8, 8}, Qt::red);
    savePNG(other + "/icon.png", {8, 8}, Qt::red);
    ASSERT_EQ(icon("icon.png", "cached", 1)->size(), QSize(8, 8));
    ASSERT_EQ(icon("icon.png", "other", 1)->size(), QSize(8, 8));
    savePNG(folder + "/icon.png", {12, 12}, Qt::red);
    savePNG(other + "/icon.png", {12, 12}, Qt::red);

    EXPECT_EQ(icon("icon.png", "cached", 1)->size(), QSize(8, 8)) << "served from memory";

    notifications.post(VxAppNotification::pluginReload,
                       {{VxAppNotification::pluginReloadKeyIdentifier, QStringList{"cached"}}});
    EXPECT_EQ(icon("icon.png", "cached", 1)->size(), QSize(12, 12));
    EXPECT_EQ(icon("icon.png", "other", 1)->size(), QSize(8, 8)) << "other plugins keep theirs";

    notifications.post(VxAppNotification::pluginReload, {{VxAppNotification::pluginReloadKeyIdentifier, "other"}});
    EXPECT_EQ(icon("icon.png", "other", 1)->size(), QSize(8, 8)) << "not a list: ignored";
}

TEST_F(MenuBarIconLoaderTest, PluginsWhoseIdentifierAndPathJoinAlikeKeepTheirOwnIcons) {
    savePNG(install("a") + "/b.png", {5, 5}, Qt::red);
    savePNG(install("ab") + "/.png", {7, 7}, Qt::red);

    EXPECT_EQ(icon("b.png", "a", 1)->size(), QSize(5, 5));
    EXPECT_EQ(icon(".png", "ab", 1)->size(), QSize(7, 7));
}

}  // namespace
