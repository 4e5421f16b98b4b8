// Renders the console with its window frame in light and dark for the documentation.
// Runs only when TAVO_SCREENSHOT_DIR names the folder to write to, under X11 with a
// window manager, e.g. (one command line):
//   TAVO_SCREENSHOT_DIR=$PWD/docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24"
//     sh -c 'xfwm4 --compositor=off & sleep 1; build/tests/tavo_ui_tests --gtest_filter=ConsoleScreenshots.*'
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "Console/ConsoleTestSupport.h"
#include "Console/MiniConsoleWindow.h"
#include "Console/MiniConsoleWindowController.h"
#include "Service/AppAppearance.h"

using namespace consoletest;

TEST(ConsoleScreenshots, LightAndDark) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    ConsoleSources data;
    data.plugins.accept({plugin("com.example.clock"), plugin("com.example.weather"), plugin("net.speed")});
    const std::tuple<const char*, LogLevel, const char*> lines[] = {
        {"com.example.clock", LogLevel::info, "started"},
        {"com.example.weather", LogLevel::debug, "GET https://weather.example/forecast"},
        {"net.speed", LogLevel::info, "interface: wlan0"},
        {"com.example.weather", LogLevel::warning, "forecast is 42 minutes old, refreshing"},
        {"com.example.clock", LogLevel::info, "tick \u2713"},
        {"com.example.weather", LogLevel::error, "request failed: host unreachable"},
        {"net.speed", LogLevel::debug, "\u2193 1.2 MB/s  \u2191 85 KB/s"},
        {"com.example.clock", LogLevel::info, "menu bar updated"},
    };
    for (const auto& [identifier, level, message] : lines) data.store.add(entry(identifier, level, message));

    for (const bool dark : {false, true}) {
        AppAppearance::shared().isDarkMode.accept(dark);
        MiniConsoleWindowController console(data.sources(), {}, data.defaults);
        console.window()->move(120, 80);
        console.showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(console.window()));
        console.consoleWindow()->filterTextField()->setText(dark ? "weather" : "");
        QTest::qWait(800);
        const QRect frame = console.window()->frameGeometry();
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        const QString path = folder + (dark ? "/console-dark.png" : "/console-light.png");
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }
    AppAppearance::shared().isDarkMode.accept(false);
}
