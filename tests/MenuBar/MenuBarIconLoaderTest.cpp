#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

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

    const std::optional<QImage> big = loader.menuBarIcon("big.png", "icons.plugin", 2);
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
        EXPECT_FALSE(loader.menuBarIcon(path, "icons.plugin", 1)) << path.toStdString();
        EXPECT_FALSE(log.pluginLines("icons.plugin", message).empty()) << path.toStdString();
    }
    LogCapture log;
    EXPECT_FALSE(loader.menuBarIcon("big.png", "unknown.plugin", 1));
    EXPECT_FALSE(log.pluginLines("unknown.plugin", "Invalid icon path").empty());
}

TEST_F(MenuBarIconLoaderTest, CachedIconsAreReadAgainAfterTheirPluginReloads) {
    const QString folder = install("cached");
    const QString other = install("other");
    savePNG(folder + "/icon.png", {8, 8}, Qt::red);
    savePNG(other + "/icon.png", {8, 8}, Qt::red);
    ASSERT_EQ(loader.menuBarIcon("icon.png", "cached", 1)->size(), QSize(8, 8));
    ASSERT_EQ(loader.menuBarIcon("icon.png", "other", 1)->size(), QSize(8, 8));
    savePNG(folder + "/icon.png", {12, 12}, Qt::red);
    savePNG(other + "/icon.png", {12, 12}, Qt::red);

    EXPECT_EQ(loader.menuBarIcon("icon.png", "cached", 1)->size(), QSize(8, 8)) << "served from memory";

    notifications.post(VxAppNotification::pluginReload,
                       {{VxAppNotification::pluginReloadKeyIdentifier, QStringList{"cached"}}});
    EXPECT_EQ(loader.menuBarIcon("icon.png", "cached", 1)->size(), QSize(12, 12));
    EXPECT_EQ(loader.menuBarIcon("icon.png", "other", 1)->size(), QSize(8, 8)) << "other plugins keep theirs";

    notifications.post(VxAppNotification::pluginReload, {{VxAppNotification::pluginReloadKeyIdentifier, "other"}});
    EXPECT_EQ(loader.menuBarIcon("icon.png", "other", 1)->size(), QSize(8, 8)) << "not a list: ignored";
}

TEST_F(MenuBarIconLoaderTest, PluginsWhoseIdentifierAndPathJoinAlikeKeepTheirOwnIcons) {
    savePNG(install("a") + "/b.png", {5, 5}, Qt::red);
    savePNG(install("ab") + "/.png", {7, 7}, Qt::red);

    EXPECT_EQ(loader.menuBarIcon("b.png", "a", 1)->size(), QSize(5, 5));
    EXPECT_EQ(loader.menuBarIcon(".png", "ab", 1)->size(), QSize(7, 7));
}

}  // namespace
