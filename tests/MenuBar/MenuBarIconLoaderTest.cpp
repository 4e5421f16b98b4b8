#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "DataModel/WPlugin.h"
#include "MenuBar/MenuBarIconLoader.h"
#include "MenuBar/MenuBarItem.h"
#include "Plugin/PluginSandbox.h"
#include "Util/NotificationCenter.h"
#include "Util/PictureDecodePool.h"
#include "Util/PluginFile.h"
#include "Util/VxAppNotifications.h"
#include "support/HostilePictures.h"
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return !loader.reading(identifier); }, 30'000));
        return loader.menuBarIcon(path, identifier, scale);
    }

    TempDatabase database;
    QTemporaryDir root;
    NotificationCenter notifications;
    MenuBarIconLoader loader{notifications, installedPluginFile, PictureDecodePool::shared()};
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
        {"../outside.png", "Refused the menu bar icon ../outside.png: it leads out of the plugin's folder."},
        {"../../../../../../../etc/hosts", "it leads out of the plugin's folder"},
        {"missing.png", "No such file: "},
        {"text.png", "Refused the menu bar icon "},
    };
    for (const auto& [path, message] : failures) {
        LogCapture log;
        EXPECT_FALSE(icon(path, "icons.plugin", 1)) << path.toStdString();
        EXPECT_FALSE(log.pluginLines("icons.plugin", message).empty()) << path.toStdString();
    }
    LogCapture log;
    EXPECT_FALSE(icon("big.png", "unknown.plugin", 1));
    EXPECT_FALSE(log.pluginLines("unknown.plugin", "it leads out of the plugin's folder").empty());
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
    EXPECT_EQ(log.pluginLines("worker", "Refused the menu bar icon ").size(), 1u);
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

// A loader for one plugin's folder that counts the paths it resolves: each is one file read.
class MenuBarIconFolderTest : public ::testing::Test {
  protected:
    static constexpr const char* kPlugin = "plugin.icons";

    // Asks at every size an item draws, as one redraw does.
    void askEverySize(const QString& path) {
        for (const int side : MenuBarItem::kPictureSizes)
            loader.menuBarIcon(path, kPlugin, side / MenuBarItem::kHeight);
    }
    // Asks at every size until the read is over; the icon at each size.
    QList<std::optional<QImage>> everySize(const QString& path) {
        askEverySize(path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !loader.reading(kPlugin); }, 10000));
        QList<std::optional<QImage>> icons;
        for (const int side : MenuBarItem::kPictureSizes) {
            icons.append(loader.menuBarIcon(path, kPlugin, side / MenuBarItem::kHeight));
        }
        return icons;
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir folder;
    NotificationCenter notifications;
    int resolved = 0;
    const MenuBarIconLoader::Sandboxed inFolder = [this](const QString& path, const QString&) {
        ++resolved;
        return PluginSandbox::resolve(path, folder.path());
    };
    MenuBarIconLoader loader{notifications, inFolder, PictureDecodePool::shared()};
};

// One read and one decode give every size an item draws, each fitted into its box as the
// file itself would be (within the pixel the decoded size rounds off); redraws read nothing
// and resolve no path again.
TEST_F(MenuBarIconFolderTest, EachFileIsReadOnceForEverySize) {
    const QSize natural(400, 300);
    write("wide.png", encodedPicture(natural, "PNG"));
    QSignalSpy loaded(&loader, &MenuBarIconLoader::loaded);

    const QList<std::optional<QImage>> icons = everySize("wide.png");
    for (qsizetype index = 0; index < icons.size(); ++index) {
        const qreal scale = MenuBarItem::kPictureSizes[size_t(index)] / MenuBarItem::kHeight;
        ASSERT_TRUE(icons[index]) << scale;
        const QSize fitted = MenuBarIconLoader::fittedSize(natural, MenuBarIconLoader::iconBox(scale));
        EXPECT_LE(std::abs(icons[index]->width() - fitted.width()), 1) << scale;
        EXPECT_LE(std::abs(icons[index]->height() - fitted.height()), 1) << scale;
        EXPECT_TRUE(MenuBarIconLoader::iconBox(scale).expandedTo(icons[index]->size()) ==
                    MenuBarIconLoader::iconBox(scale))
            << "within the box at " << scale;
    }
    for (int redraw = 0; redraw < 3; ++redraw) askEverySize("wide.png");
    EXPECT_EQ(resolved, 1) << "one path resolved: one file read";
    EXPECT_EQ(loaded.size(), 1) << "its items draw again once";
}

// Whatever keeps an icon from being had is one line in the plugin's log, tagged with it:
// not one per size, nor one per redraw, nor one each time the plugin sends its item again
// while the file stays as it was.
TEST_F(MenuBarIconFolderTest, EachRefusalIsOneTaggedLine) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("outside.png");
    QFile(outside).open(QIODevice::WriteOnly);
    QFile::link(outside, folder.filePath("linked-out.png"));
    QFile::link("/dev/zero", folder.filePath("zero.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("fifo.png")).constData(), 0600), 0);
    QFile sparse(folder.filePath("oversized.png"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(pluginFileLimit(PluginFileKind::menuBarIcon) + 1));
    sparse.close();
    write("huge.png", pngClaiming({60000, 60000}));
    write("text.png", "not a picture");
    write("bomb.svg", svgBomb());

    const std::pair<QString, QString> refusals[] = {
        {"missing.png", "No such file: "},
        {"fifo.png", "not a regular file"},
        {"zero.png", "Refused the menu bar icon zero.png: it leads out"},
        {"linked-out.png", "Refused the menu bar icon linked-out.png: it leads out"},
        {"../outside.png", "Refused the menu bar icon ../outside.png: it leads out"},
        {"oversized.png", "too large"},
        {"huge.png", "Picture too large"},
        {"text.png", "Refused the menu bar icon "},
        {"bomb.svg", "SVG too complex"},
    };
    for (const auto& [path, line] : refusals) {
        SCOPED_TRACE(path.toStdString());
        LogCapture log;
        for (int sent = 0; sent < 3; ++sent) {
            for (const std::optional<QImage>& icon : everySize(path)) EXPECT_FALSE(icon);
            loader.retryFailed(kPlugin);
        }
        const std::vector<CapturedLine> lines = log.pluginLines(kPlugin);
        ASSERT_EQ(lines.size(), 1u) << log.messages().join('\n').toStdString();
        EXPECT_TRUE(lines.front().message.contains(line)) << lines.front().message.toStdString();
        EXPECT_EQ(log.errors().size(), 1) << "no other line says it again";
    }
}

// A failed read is not kept for good: a file that appears (or changes) later is read as
// it comes, without a redraw or the plugin sending its item, and its items draw again; a
// redraw reads it again too once it changed, and the plugin sending its item resolves
// its path again. An unchanged file is not read again.
TEST_F(MenuBarIconFolderTest, AFailedIconIsReadAgainWhenItsFileAppears) {
    QSignalSpy loaded(&loader, &MenuBarIconLoader::loaded);
    EXPECT_FALSE(everySize("later.png").first());
    EXPECT_EQ(loaded.size(), 1) << "its item draws, without it";
    for (int redraw = 0; redraw < 3; ++redraw) EXPECT_FALSE(everySize("later.png").first());
    EXPECT_EQ(loaded.size(), 1) << "an unchanged file changes nothing on the panel";

    write("later.png", encodedPicture({16, 16}, "PNG"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 2; }, 30'000)) << "told when the file appeared";
    const std::optional<QImage> icon = loader.menuBarIcon("later.png", kPlugin, 1);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(16, 16));
    EXPECT_EQ(resolved, 1) << "read again as it was resolved";

    loader.retryFailed(kPlugin);
    everySize("later.png");
    EXPECT_EQ(resolved, 1) << "an icon that was had is not read again";

    // Not a picture at first, then one: the redraw after the change reads it.
    write("broken.png", "not a picture yet");
    EXPECT_FALSE(everySize("broken.png").first());
    write("broken.png", encodedPicture({12, 12}, "PNG"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            askEverySize("broken.png");
            return loader.menuBarIcon("broken.png", kPlugin, 1).has_value();
        },
        30'000));
    EXPECT_EQ(loader.menuBarIcon("broken.png", kPlugin, 1)->size(), QSize(12, 12));

    // Refused paths are resolved again only when the plugin sends its item.
    everySize("../outside.png");
    const int before = resolved;
    everySize("../outside.png");
    EXPECT_EQ(resolved, before);
    loader.retryFailed(kPlugin);
    everySize("../outside.png");
    EXPECT_EQ(resolved, before + 1);
}

// A picture read halfway through its write is not refused: the rest is read as it comes
// and drawn, and the plugin's log says nothing. The settle time is long here, so only the
// write itself can have the file read again.
TEST_F(MenuBarIconFolderTest, APictureReadWhileBeingWrittenIsDrawnOnceWhole) {
    MenuBarIconLoader patient{notifications, inFolder, PictureDecodePool::shared(), std::chrono::hours(1)};
    QSignalSpy loaded(&patient, &MenuBarIconLoader::loaded);
    const QByteArray whole = encodedPicture({16, 16}, "PNG");
    write("halves.png", whole.left(whole.size() / 2));
    LogCapture log;

    EXPECT_FALSE(patient.menuBarIcon("halves.png", kPlugin, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 1; }, 30'000)) << "its item draws, without it";
    EXPECT_TRUE(patient.reading(kPlugin)) << "the half is not refused while it may grow";
    QFile file(folder.filePath("halves.png"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(whole.mid(whole.size() / 2)), whole.size() - whole.size() / 2);
    file.close();

    ASSERT_TRUE(QTest::qWaitFor([&] { return patient.menuBarIcon("halves.png", kPlugin, 1).has_value(); }, 30'000));
    EXPECT_EQ(patient.menuBarIcon("halves.png", kPlugin, 1)->size(), QSize(16, 16));
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_TRUE(log.pluginLines(kPlugin).empty()) << log.messages().join('\n').toStdString();
}

// A plugin that shows a new file every tick does not keep every icon it ever showed.
TEST_F(MenuBarIconFolderTest, APluginKeepsTheIconsOfItsLatestFiles) {
    write("0.png", encodedPicture({8, 8}, "PNG"));
    for (int file = 0; file <= MenuBarIconLoader::kKeptPerPlugin; ++file) {
        QFile::copy(folder.filePath("0.png"), folder.filePath(QString::number(file) + ".png"));
        ASSERT_TRUE(everySize(QString::number(file) + ".png").first()) << file;
    }
    const int read = resolved;
    everySize(QString::number(MenuBarIconLoader::kKeptPerPlugin) + ".png");
    EXPECT_EQ(resolved, read) << "the latest is kept";
    everySize("0.png");
    EXPECT_EQ(resolved, read + 1) << "the one asked for longest ago was dropped";
}

}  // namespace
