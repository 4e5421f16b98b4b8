#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/FakeScriptHotKeys.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

class JSPluginCenterTest : public ::testing::Test {
  protected:
    void SetUp() override { center().setHotKeys(hotKeys_); }
    void TearDown() override {
        stopPlugin(kPlugin);
        center().setHotKeys(nullptr);
    }

    static JSPluginCenter& center() { return JSPluginCenter::shared(); }

    // A script function of the engine, kept the way native modules keep callbacks.
    static std::shared_ptr<ScriptCallback> callback(const std::shared_ptr<JSEngine>& engine, const QString& source) {
        const ScriptString text(source);
        JSValueRef value = JSEvaluateScript(engine->context(), text.ref(), nullptr, nullptr, 1, nullptr);
        return ScriptCallback::make(engine, value);
    }

    static constexpr const char* kPlugin = "center.plugin";
    std::shared_ptr<FakeScriptHotKeys> hotKeys_ = std::make_shared<FakeScriptHotKeys>();
};

TEST_F(JSPluginCenterTest, RunningAgainTearsDownTheOldEngineWithItsTimersAndEvents) {
    LogCapture log;
    TempPlugin plugin(R"(
        tavo.on('unload', function () { console.info('unload'); });
        setInterval(function () { console.info('tick'); }, 1);
    )");
    std::weak_ptr<JSEngine> first = runPlugin(unservedModules(), kPlugin, plugin.folder());
    ASSERT_TRUE(waitFor([&] { return !log.pluginLines(kPlugin, "tick").empty(); }));
    ASSERT_TRUE(center().registerHotkeyEvent({49, 2048}, "center.plugin-hotkey-2097", kPlugin,
                                             callback(first.lock(), "(function () {})")));
    center().registerEvent(TavoEventName::onPasteboardChanged, std::nullopt, kPlugin, nullptr, {});

    auto second = runPlugin(unservedModules(), kPlugin, plugin.folder());
    drainMain();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(center().engine(kPlugin), second);
    EXPECT_TRUE(center().events(kPlugin).empty());
    EXPECT_EQ(hotKeys_->unregistered, QStringList{"center.plugin-hotkey-2097"});
    EXPECT_TRUE(log.pluginLines(kPlugin, "unload").empty()) << "replacing an engine sends no unload";

    // Only the new engine's interval keeps ticking.
    second.reset();
    stopPlugin(kPlugin);
    const size_t ticks = log.pluginLines(kPlugin, "tick").size();
    QTest::qWait(30);
    EXPECT_EQ(log.pluginLines(kPlugin, "tick").size(), ticks);
}

TEST_F(JSPluginCenterTest, ReloadDeliversUnloadBeforeTheEngineGoes) {
    LogCapture log;
    TempPlugin plugin("tavo.on('unload', function () { console.info('unloading'); });");
    std::weak_ptr<JSEngine> engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    drainMain();
    QStringList unloaded;
    const auto token =
        NotificationCenter::defaultCenter().addObserver(VxAppNotification::tavoOnUnload, [&](const Notification& note) {
            unloaded.append(note.userInfo.value(VxAppNotification::tavoKeyPluginID).toString());
        });

    NotificationCenter::defaultCenter().post(
        VxAppNotification::pluginReload,
        {{VxAppNotification::pluginReloadKeyIdentifier, QStringList{kPlugin, "center.without-engine"}}});
    EXPECT_EQ(log.pluginLines(kPlugin, "unloading").size(), 1u);
    EXPECT_EQ(unloaded, QStringList({kPlugin, "center.without-engine"}));
    drainMain();
    EXPECT_TRUE(engine.expired());

    // Lists that are missing, empty or not all texts are ignored.
    for (const QVariant& ids : {QVariant(), QVariant(QStringList()), QVariant(QVariantList{kPlugin, 3})}) {
        NotificationCenter::defaultCenter().post(VxAppNotification::pluginReload,
                                                 {{VxAppNotification::pluginReloadKeyIdentifier, ids}});
    }
    EXPECT_EQ(unloaded.size(), 2);
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(JSPluginCenterTest, DisablingRemovesTheEngineWithoutUnload) {
    LogCapture log;
    TempPlugin plugin("tavo.on('unload', function () { console.info('unloading'); });");
    std::weak_ptr<JSEngine> engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    drainMain();
    center().removeEngine(kPlugin);
    drainMain();
    EXPECT_TRUE(engine.expired());
    EXPECT_TRUE(log.pluginLines(kPlugin, "unloading").empty());
}

TEST_F(JSPluginCenterTest, HotKeyPressesReachTheScriptOnTheMainThread) {
    LogCapture log;
    TempPlugin plugin("var presses = 0;");
    auto engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    const auto pressed = callback(engine, "(function () { presses += 1; })");
    const QString id = "center.plugin-hotkey-1";

    EXPECT_TRUE(center().registerHotkeyEvent({1, 0}, id, kPlugin, pressed));
    EXPECT_TRUE(center().registerHotkeyEvent({1, 0}, id, kPlugin, pressed));
    EXPECT_EQ(center().events(kPlugin).size(), 1u) << "one event per id";
    hotKeys_->press(id);
    EXPECT_EQ(eval(*engine, "presses"), "0") << "dispatched through the main queue";
    drainMain();
    EXPECT_EQ(eval(*engine, "presses"), "1");

    center().removeEvent(id);
    EXPECT_TRUE(center().events(kPlugin).empty());
    center().fireHotKeyEvent(id, kPlugin);
    EXPECT_TRUE(log.contains("Failed to callback on hotkey. eventID: " + id + " for: " + kPlugin));

    hotKeys_->accepts = false;
    EXPECT_FALSE(center().registerHotkeyEvent({2, 256}, "refused", kPlugin, pressed));
    EXPECT_TRUE(log.contains("Failed to register hotkey: keyCode: 2 modifiers: 256 for: center.plugin"));
    EXPECT_TRUE(center().events(kPlugin).empty());
}

TEST_F(JSPluginCenterTest, EventsWithoutIdAreKeyedByPluginAndName) {
    TempPlugin plugin("");
    auto engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    center().registerEvent(TavoEventName::onPasteboardChanged, std::nullopt, kPlugin, nullptr, {1});
    center().registerEvent(TavoEventName::onPasteboardChanged, std::nullopt, kPlugin, nullptr, {2});
    const auto events = center().events(kPlugin);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().eventID, "center.plugin-onPasteboardChanged");
    EXPECT_EQ(events.front().params, QVariantList{2});
    center().removeEvents(TavoEventName::onPasteboardChanged, kPlugin);
    EXPECT_TRUE(center().events(kPlugin).empty());
}

TEST_F(JSPluginCenterTest, CallbacksIntoAGoneEngineAreDropped) {
    TempPlugin plugin("var calls = 0;");
    auto engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    const auto kept = callback(engine, "(function () { calls += 1; })");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->call());
    EXPECT_EQ(eval(*engine, "calls"), "1");

    engine.reset();
    stopPlugin(kPlugin);
    EXPECT_FALSE(kept->call());
}

TEST_F(JSPluginCenterTest, ArgumentsTheContextCannotMakeGiveWayToTheFallback) {
    TempPlugin plugin("var got = '';");
    auto engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    const auto kept = callback(engine, "(function () { got = [].slice.call(arguments).join('|'); })");
    ASSERT_TRUE(kept);
    const auto make = [](bool succeeds) {
        return [succeeds](JSContextRef ctx, script::ProtectedValues& values) {
            values.append(JSValueMakeNull(ctx));
            values.append(JSValueMakeNumber(ctx, 7));
            return succeeds;
        };
    };
    EXPECT_TRUE(kept->call(make(true), {"unused"}));
    EXPECT_EQ(eval(*engine, "got"), "|7");
    EXPECT_TRUE(kept->call(make(false), {"Failed to read file at path: a.bin"}));
    EXPECT_EQ(eval(*engine, "got"), "Failed to read file at path: a.bin") << "nothing of the half-made arguments";
}

}  // namespace
