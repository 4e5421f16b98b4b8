#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/HotKeyService.h"
#include "Service/VxApp.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"
#include "support/XvfbTestRun.h"

namespace {

// Runs on a private X server in a child process started by VxAppHotKeysX11.UnderXvfb,
// with the application's own hot-key service and engine registry.
class VxAppHotKeysOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onX11Platform()) GTEST_SKIP() << "needs X11; VxAppHotKeysX11.UnderXvfb runs it";
        VxApp::shared().connectHotKeys();  // the logger exists before the capture attaches
        log = std::make_unique<LogCapture>();
    }

    static void type(const QString& keys) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0);
    }

    static QByteArray usageEvents() { return QJsonDocument(savedUsageEvents()).toJson(); }

    std::unique_ptr<LogCapture> log;
};

}  // namespace

TEST(VxAppHotKeysX11, UnderXvfb) { runTestsUnderXvfb(QStringLiteral("VxAppHotKeysOnX11.*")); }

TEST_F(VxAppHotKeysOnX11, KeyBoundByAScriptReachesIt) {
    const QString plugin = QStringLiteral("app.x");
    auto engine =
        scripttest::runPlugin(scripttest::liveModules(), plugin, scripttest::fixture(QStringLiteral("hotkey")));
    ASSERT_TRUE(engine);
    ASSERT_EQ(scripttest::eval(*engine, QStringLiteral("boundID")), QStringLiteral("app.x-hotkey-6148"));
    type(QStringLiteral("ctrl+alt+h"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log->pluginLines(plugin, QStringLiteral("pressed 1")).empty(); }));

    // Once the engine has gone, the key is free for others again.
    engine.reset();
    scripttest::stopPlugin(plugin);
    EXPECT_TRUE(HotKeyService::shared().registerHotKey(QStringLiteral("trial"), KeyCombination::key(4, 6144), [] {}));
    HotKeyService::shared().unregisterHotKey(QStringLiteral("trial"));
}

TEST_F(VxAppHotKeysOnX11, ApplicationKeysRunTheMiniWindowCommands) {
    HotKeyService::shared().installGlobalToggleHotkeyObserver();  // Alt+Space and Alt+V
    type(QStringLiteral("alt+space"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return log->messages().count(QStringLiteral("toggleMiniWindow")) == 1; }));
    type(QStringLiteral("alt+v"));
    // Both commands log the same line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log->messages().count(QStringLiteral("toggleMiniWindow")) == 2; }));
    EXPECT_TRUE(usageEvents().contains("toggleWithHotKey"));
    EXPECT_TRUE(usageEvents().contains("pasteHistoryWithHotKey"));
}
