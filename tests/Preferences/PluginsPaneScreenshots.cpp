// Renders the Plugins pane in light and dark, as it opens (its first row's settings)
// and on another plugin's readme, and
// the Dock and Menu Bar panes, for the documentation. Runs only when TAVO_SCREENSHOT_DIR names the folder to write
// to, under X11 with a window manager, e.g. (one command line):
//   TAVO_SCREENSHOT_DIR=$PWD/docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24"
//     sh -c 'xfwm4 & sleep 1; build/tests/tavo_ui_tests --gtest_filter=PluginsPaneScreenshots.*'
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "Preferences/ChoicePanesTestSupport.h"
#include "Preferences/PluginsPaneTestSupport.h"
#include "Preferences/PreferWindow.h"
#include "Service/AppAppearance.h"
#include "Service/PluginIconCache.h"
#include "UI/AppearancePalette.h"

using namespace panetest;

namespace {

// A round-cornered square icon in one colour with a letter on it.
void writeIcon(const QString& path, QColor color, QChar letter) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(letter));
    // Finishes the drawing before the image is saved, as the painter is still in scope at that
    // point.
    painter.end();
    image.save(path);
}

// Makes a plugin whose icon is a real file in its own folder under dir. The row holds the folder
// and a file name relative to it, so dir must exist for as long as the icon may be loaded.
WPlugin fixturePlugin(const QTemporaryDir& dir, const QString& identifier, const QString& name, QColor color,
                      bool enabled) {
    const QString folder = dir.path() + "/" + identifier;
    // Saving an image does not create folders, so the plugin's folder is made first.
    QDir().mkpath(folder);
    // Takes the first letter of the name, which must therefore not be empty.
    writeIcon(folder + "/icon.png", color, name.front());
    WPlugin plugin = PluginRow(identifier).name(name).version("1.4.2").folder(folder).enabled(enabled).row();
    plugin.icon = "icon.png";
    return plugin;
}

}  // namespace

TEST(PluginsPaneScreenshots, SettingsAndReadmeInLightAndDark) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    // Comes before the rest of the set-up, and GTEST_SKIP leaves the test, so an ordinary run
    // writes no files and does not change the shared appearance.
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    QTemporaryDir dir;
    WPlugin weather = fixturePlugin(dir, "com.example.weather", "Weather", QColor(0x00A2A8), true);
    weather.createdBy = "Lab 9";
    weather.website = "https://example.org/weather";
    weather.pluginDescription = "Today's forecast in the menu bar, the next days in its popover.";
    // Surface bits: 3 is 1 | 2, so two surfaces are offered, and the 2 below chooses one of them.
    weather.displayOn = 3;
    weather.selectedOn = 2;
    weather = withSettings(weather);
    // The folder was already made by fixturePlugin(), which QFile would not do itself.
    QFile readme(weather.folder + "/README.md");
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    // The sample has headings, bold and italic text, a list, a code block and a link, so the
    // picture shows how each of them is drawn.
    readme.write(
        "# Weather\n\nShows the **forecast** for your city.\n\n## Settings\n\n"
        "- *City*: where you are\n- *Unit*: Celsius or Fahrenheit\n\n"
        "```\ncity = Oslo\n```\n\nMore on [the project page](https://example.org/weather).\n");
    // Closing writes out buffered text, so the pane finds the whole file when it reads it.
    readme.close();
    // The first row, selected as the pane opens.
    WPlugin clock = fixturePlugin(dir, "com.example.clock", "Clock", QColor(0xF2994A), true);
    clock.createdBy = "Lab 9";
    clock.pluginDescription = "The time of any city in the menu bar.";
    clock.displayOn = 2;
    clock.selectedOn = 2;
    // Three kinds of control for the first picture. The pop-up's value is an index, so "0" shows
    // "24 hours", and "1" ticks the check box.
    clock = withSettings(clock, R"([{"title":"City","type":"text","key":"city","value":"Oslo"},)"
                                R"({"title":"Format","type":"popup","key":"format","options":["24 hours","12 hours"],)"
                                R"("value":"0"},{"title":"Seconds","type":"checkbox","key":"seconds","value":"1"}])");
    FakePluginStore store;
    PictureCache pictures(PictureDecodePool::shared());
    PluginIconCache icons(NotificationCenter::defaultCenter(), pictures);
    // Replaces the fake store's icons with ones loaded from the files written above.
    store.icons = pluginIconsFrom(icons);
    // Weather is published first, but Clock becomes the top row because the list is sorted by
    // name.
    store.publish({weather, clock, fixturePlugin(dir, "net.speed", "Net Speed", QColor(0x27AE60), true),
                   fixturePlugin(dir, "com.example.inbox", "Inbox", QColor(0x9B51E0), false),
                   fixturePlugin(dir, "com.example.stocks", "Stocks", QColor(0xEB5757), true)});

    AppearancePalette palette;
    for (const bool dark : {false, true}) {
        // Set before the pane is built, so the pane is made in the mode it is drawn in.
        AppAppearance::shared().isDarkMode.accept(dark);
        VxPluginsViewController pane(store.dependencies(), store.actions());
        pane.view()->resize(780, 500);
        pane.view()->move(100, 80);
        pane.view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.view()));
        const QString suffix = dark ? "-dark.png" : "-light.png";
        // Runs the event loop, unlike a plain sleep, so icons still being loaded and pending
        // repaints can arrive. An exposed window may not be complete yet.
        QTest::qWait(400);
        // grab() renders the widget itself instead of copying the screen, so a window lying over
        // it does not spoil the picture.
        EXPECT_TRUE(pane.view()->grab().save(folder + "/prefs-plugins-settings" + suffix));
        // Moves from Clock to Weather, the plugin whose folder holds a readme; tab 1, chosen next,
        // shows it.
        pane.showPluginSettings("com.example.weather");
        pane.tabView()->setCurrentIndex(1);
        QTest::qWait(400);
        EXPECT_TRUE(pane.view()->grab().save(folder + "/prefs-plugins-readme" + suffix));
    }
    // The appearance is shared by the whole process, so it goes back to light for whatever runs
    // next.
    AppAppearance::shared().isDarkMode.accept(false);
}

TEST(PluginsPaneScreenshots, DockAndMenuBarInLightAndDark) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    QTemporaryDir dir;
    // Unlike the helper of the same name in choicetest, this one gives the plugin an icon file and
    // takes a flag for the menu-bar choice.
    const auto offering = [&](const QString& identifier, const QString& name, QColor color, bool onMenuBar) {
        WPlugin plugin = fixturePlugin(dir, identifier, name, color, true);
        // withSurface() adds one surface to a set of bits; starting from 0, the two calls give
        // both surfaces.
        plugin.displayOn = withSurface(withSurface(0, Surface::dock), Surface::menubar);
        plugin.selectedOn = onMenuBar ? withSurface(0, Surface::menubar) : 0;
        return plugin;
    };
    choicetest::FakeChoices choices;
    choices.publish({offering("com.example.weather", "Weather", QColor(0x00A2A8), true),
                     offering("com.example.clock", "Clock", QColor(0xF2994A), false),
                     offering("net.speed", "Net Speed", QColor(0x27AE60), true),
                     offering("com.example.inbox", "Inbox", QColor(0x9B51E0), false),
                     offering("com.example.stocks", "Stocks", QColor(0xEB5757), false)});
    // publish() sets the menu-bar selection but not the Dock's, so the Dock choice is stored as a
    // setting, which the fake passes on to its selection.
    ASSERT_TRUE(choices.defaults.set(rawValue(PreferKey::dockPluginID), "com.example.inbox"));

    AppearancePalette palette;
    for (const bool dark : {false, true}) {
        AppAppearance::shared().isDarkMode.accept(dark);
        // Made anew for each mode and declared before the panes, so the caches outlive the panes
        // that draw from them.
        PictureCache pictures(PictureDecodePool::shared());
        PluginIconCache icons(NotificationCenter::defaultCenter(), pictures);
        // Takes auto because the two panes have different dependency types, each with a pluginIcon
        // member. The argument is a copy, so it can be changed and returned.
        const auto withIcons = [&icons](auto dependencies) {
            dependencies.pluginIcon = pluginIconsFrom(icons);
            return dependencies;
        };
        VxDockViewController dock(withIcons(choices.dock()), choices.dockActions());
        VxMenuBarViewController menuBar(withIcons(choices.menuBar()), choices.menuBarActions(), choices.defaults);
        // Base-class pointers let one loop handle both panes; the name becomes part of the file
        // name, as in prefs-dock-light.png.
        for (const auto& [pane, name] : {std::pair<VxPreferViewController*, const char*>{&dock, "dock"},
                                         std::pair<VxPreferViewController*, const char*>{&menuBar, "menubar"}}) {
            // In the preferences window, whose colours the pane takes.
            PreferWindow window(currentAppearance);
            pane->view()->setParent(window.contentArea());
            window.setFixedSize(window.sizeFor(pane->view()->size(), pane->view()->size()));
            window.move(100, 80);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(400);
            const QString path = folder + "/prefs-" + name + (dark ? "-dark.png" : "-light.png");
            // Grabs the pane alone, so the window lends its colours but does not appear in the
            // picture.
            EXPECT_TRUE(pane->view()->grab().save(path)) << path.toStdString();
            // A Qt parent deletes its children, so the view is taken out before the window goes
            // out of scope; its controller lives on until the end of the outer loop's pass.
            pane->view()->setParent(nullptr);
        }
    }
    AppAppearance::shared().isDarkMode.accept(false);
}
