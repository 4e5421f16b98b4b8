#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

#include "Service/PluginIconCache.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/DrainMain.h"

namespace {

QImage filled(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

WPlugin pluginWithIcon(const QTemporaryDir& folder, const QString& identifier) {
    WPlugin plugin;
    plugin.identifier = identifier;
    plugin.folder = folder.path();
    plugin.icon = QStringLiteral("icon.png");
    return plugin;
}

// The icon as load() hands it over, once it has.
QImage loaded(PluginIconCache& icons, const WPlugin& plugin) {
    std::optional<QImage> icon;
    icons.load(std::make_shared<const WPlugin>(plugin), [&](const QImage& image) { icon = image; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon.has_value(); }, 5000));
    return icon.value_or(QImage());
}

}  // namespace

// Icons are decoded no larger than the side the cache was made with, in their proportions;
// a plugin without a readable image has a null icon.
TEST(PluginIconCache, KeepsIconsNoLargerThanItsSide) {
    const struct {
        const char* name;
        QSize file;  // empty: a file that is no image
        int largestSide;
        QSize kept;  // 0 × 0: a null image
    } cases[] = {
        {"smaller", {16, 16}, 64, {16, 16}},    {"wide", {256, 128}, 64, {64, 32}}, {"tall", {100, 400}, 64, {16, 64}},
        {"as read", {256, 128}, 0, {256, 128}}, {"no image", {}, 64, {0, 0}},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        if (c.file.isEmpty()) {
            QFile file(folder.filePath("icon.png"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        } else {
            ASSERT_TRUE(filled(c.file, Qt::red).save(folder.filePath("icon.png")));
        }
        NotificationCenter notifications;
        PictureCache pictures(PictureDecodePool::shared());
        PluginIconCache icons(notifications, pictures, c.largestSide);
        EXPECT_EQ(loaded(icons, pluginWithIcon(folder, "app.tavo.clock")).size(), c.kept) << c.name;
        EXPECT_EQ(icons.cached("app.tavo.clock").value_or(filled({1, 1}, Qt::blue)).size(), c.kept) << c.name;
    }
}

// An icon is read once; a reload of its plugin, posted on the centre the cache was
// handed from any thread, drops it on the main thread, and only that plugin's.
TEST(PluginIconCache, ReadsAnIconOnceUntilItsPluginIsReloaded) {
    QTemporaryDir folder;
    ASSERT_TRUE(filled({8, 8}, Qt::red).save(folder.filePath("icon.png")));
    NotificationCenter notifications;
    PictureCache pictures(PictureDecodePool::shared());
    PluginIconCache icons(notifications, pictures);
    const WPlugin clock = pluginWithIcon(folder, "app.tavo.clock");
    const WPlugin other = pluginWithIcon(folder, "app.tavo.other");
    EXPECT_EQ(loaded(icons, clock).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(loaded(icons, other).pixelColor(0, 0), QColor(Qt::red));

    ASSERT_TRUE(filled({8, 8}, Qt::blue).save(folder.filePath("icon.png")));
    EXPECT_EQ(loaded(icons, clock).pixelColor(0, 0), QColor(Qt::red)) << "kept until the plugin is reloaded";
    std::thread([&] {
        notifications.post(VxAppNotification::pluginReload,
                           {{VxAppNotification::pluginReloadKeyIdentifier, QStringList{"app.tavo.clock"}}});
    }).join();
    EXPECT_TRUE(icons.cached("app.tavo.clock")) << "dropped on the main thread, not the posting one";
    drainMain();
    EXPECT_FALSE(icons.cached("app.tavo.clock"));
    EXPECT_EQ(loaded(icons, clock).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(loaded(icons, other).pixelColor(0, 0), QColor(Qt::red));
}

// load() never reads on the asking thread: the icon is read once on the picture pool,
// handed to everyone who asked meanwhile, and kept.
TEST(PluginIconCache, LoadReadsOnAWorkerOnceForEveryoneWaiting) {
    QTemporaryDir folder;
    ASSERT_TRUE(filled({8, 8}, Qt::red).save(folder.filePath("icon.png")));
    NotificationCenter notifications;
    PictureCache pictures(PictureDecodePool::shared());
    PluginIconCache icons(notifications, pictures);
    const auto clock = std::make_shared<const WPlugin>(pluginWithIcon(folder, "app.tavo.clock"));
    std::vector<QColor> handed;
    icons.load(clock, [&](const QImage& image) { handed.push_back(image.pixelColor(0, 0)); });
    icons.load(clock, [&](const QImage& image) { handed.push_back(image.pixelColor(0, 0)); });
    EXPECT_TRUE(handed.empty()) << "read on the asking thread";
    EXPECT_FALSE(icons.cached("app.tavo.clock"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.size() == 2; }, 5000));
    EXPECT_EQ(handed, (std::vector<QColor>{Qt::red, Qt::red}));
    EXPECT_EQ(icons.cached("app.tavo.clock").value_or(QImage()).pixelColor(0, 0), QColor(Qt::red));
}
