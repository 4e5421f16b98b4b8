// The console on the real log path: a script engine's console calls, the
// logger's console destination, the shared store and the window.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "Console/MiniConsoleViewController.h"
#include "Console/MiniConsoleWindowController.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/AppConsoleDestination.h"
#include "Service/VxApp.h"
#include "Util/Logger.h"
#include "Util/UserDefaults.h"

using namespace scripttest;

TEST(ConsoleLive, AScriptsConsoleLinesReachTheWindow) {
    VxApp::shared();  // sets the logger up
    // Both this destination and the view model below are set to verbose; a higher level at either
    // would drop the "v" line.
    addLogDestination(std::make_shared<AppConsoleDestination>(PluginConsoleData::shared()), LogLevel::verbose);
    // The store is shared by the whole process, so lines from earlier tests have to go first.
    PluginConsoleData::shared().clear();
    rx::Relay<QList<WPlugin>> plugins;
    QTemporaryDir settingsFolder;
    // Settings live in a temporary folder, so the user's own console settings neither affect the
    // test nor change.
    UserDefaults settings(settingsFolder.filePath("settings.json"));
    MiniConsoleWindowController console({&PluginConsoleData::shared(), plugins.asObservable()},
                                        MiniConsoleWindowController::Services{}, settings);
    console.showWindow();
    console.viewModel().logLevel.accept(LogLevel::verbose);

    const QString identifier = QStringLiteral("test.console.levels");
    // The console is already showing when the script runs, so its lines must arrive as live
    // updates.
    auto engine = runPlugin(unservedModules(), identifier, fixture("console-levels"));
    ASSERT_TRUE(engine);
    const QPlainTextEdit* text = console.consoleViewController()->consoleTextView();
    const QStringList expected{
        "[verbose] [test.console.levels]: -- v", "[debug] [test.console.levels]: -- d",
        "[info] [test.console.levels]: -- i",    "[warning] [test.console.levels]: -- w",
        "[error] [test.console.levels]: -- e",   "[info] [test.console.levels]: -- object {\"a\":1}",
    };
    // The window fills while events are processed, so the test waits for the script's last line
    // and only then looks for the earlier ones.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->toPlainText().contains(expected.last()); }, 5000));
    for (const QString& line : expected) EXPECT_TRUE(text->toPlainText().contains(line)) << line.toStdString();
    stopPlugin(identifier);
}
