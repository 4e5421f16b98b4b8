// Renders the preferences window's General, Advanced and About panes with the window
// frame in light and dark for the documentation. Runs only when TAVO_SCREENSHOT_DIR
// names the folder to write to, under X11 with a window manager, e.g. (one command line):
//   TAVO_SCREENSHOT_DIR=$PWD/docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24"
//     sh -c 'xfwm4 & sleep 1; build/tests/tavo_ui_tests --gtest_filter=PreferencesScreenshots.*'
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "Preferences/PreferPanes.h"
#include "Preferences/PreferWindowController.h"
#include "Service/AppAppearance.h"
#include "Util/UserDefaults.h"

TEST(PreferencesScreenshots, LightAndDark) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    // As after a first launch.
    UserDefaults::standard().registerDefaults({{"showTavoIconMenuBar", true}, {"launchAtLogin", true}});
    const std::pair<PreferTab, const char*> panes[] = {
        {PreferTab::general, "general"}, {PreferTab::advanced, "advanced"}, {PreferTab::about, "about"}};
    for (const bool dark : {false, true}) {
        AppAppearance::shared().isDarkMode.accept(dark);
        auto preferences = PreferWindowController::make({allPreferTabs().begin(), allPreferTabs().end()},
                                                        PreferPaneMaker::live(), currentAppearance);
        preferences->window()->move(120, 80);
        preferences->showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preferences->window()));
        for (const auto& [tab, name] : panes) {
            preferences->changeTab(tab, false);
            QTest::qWait(600);
            const QRect frame = preferences->window()->frameGeometry();
            const QPixmap shot =
                QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            const QString path = folder + "/prefs-" + name + (dark ? "-dark.png" : "-light.png");
            EXPECT_TRUE(shot.save(path)) << path.toStdString();
        }
    }
    AppAppearance::shared().isDarkMode.accept(false);
}
