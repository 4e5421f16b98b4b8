/*
 * Checks how a plugin script binds, tests and frees hot keys, with a fake registry in place of the
 * system's. A script call goes through the adapter that SetUp hands to the shared plugin center,
 * then to the service and into the fake registry, where the tests look for the registration. A
 * press travels the other way: the test triggers it on the registry, drains the main queue and
 * reads the script's counter. Registry and plugin center each keep a record per key, so several
 * tests check both.
 */
#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/HotKeyService.h"
#include "Service/ScriptHotKeysAdapter.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/FakeHotKeyRegistry.h"
#include "support/HotKeyUserDefaults.h"
#include "support/KeyCombinationPrinter.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

// The fixture plugin binds Control+Option+H (key code 4, modifiers 6144) when it starts.
class HotKeyHandlerTest : public ::testing::Test {
  protected:
    // The adapter must be in place before the plugin runs, because the fixture script binds its
    // key while starting.
    void SetUp() override {
        auto fake = std::make_unique<FakeHotKeyRegistry>();
        // The raw pointer is taken before the move below gives ownership away; it stays valid as
        // long as the service lives.
        registry = fake.get();
        service = std::make_unique<HotKeyService>(HotKeyService::Dependencies{std::move(fake), settings.defaults});
        JSPluginCenter::shared().setHotKeys(std::make_shared<ScriptHotKeysAdapter>(*service));
        engine = runPlugin(liveModules(), kPlugin, fixture("hotkey"));
        ASSERT_TRUE(engine);
    }
    // Plugin and adapter go first, while the service the adapter was built on still exists:
    // members are destroyed only after TearDown.
    void TearDown() override {
        engine.reset();
        stopPlugin(kPlugin);
        JSPluginCenter::shared().setHotKeys(nullptr);
    }

    QString run(const QString& expression) const { return eval(*engine, expression); }
    bool holds(const QString& identifier) const { return registry->registrations.contains(identifier); }

    static constexpr const char* kPlugin = "app.x";
    // Key code and modifiers added up: 4 + 6144 = 6148.
    static constexpr const char* kBoundID = "app.x-hotkey-6148";
    HotKeyUserDefaults settings;
    FakeHotKeyRegistry* registry = nullptr;
    std::unique_ptr<HotKeyService> service;
    std::shared_ptr<JSEngine> engine;
};

TEST_F(HotKeyHandlerTest, PressOfABoundKeyCallsTheScriptThroughItsQueue) {
    LogCapture log;
    EXPECT_EQ(run("boundID"), kBoundID);
    ASSERT_TRUE(holds(kBoundID));
    EXPECT_EQ(registry->registrations.at(kBoundID).combination, KeyCombination::key(4, 6144));

    registry->press(kBoundID);
    // The script's callback is queued, so the counter is read only after draining.
    drainMain();
    EXPECT_EQ(run("presses"), "1");
    EXPECT_EQ(log.pluginLines(kPlugin, "pressed 1 with 0 arguments").size(), 1u);
}

// The number in an identifier is key code plus modifiers, 49 + 2048 = 2097, but F1 carries a
// further 8388608: 122 + 8388608 = 8388730. A refused bind gives an empty string.
TEST_F(HotKeyHandlerTest, BindGivesTheEventIdOfTheKeys) {
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"hotkey.bind({keyCode: 49, modifiers: 2048}, function () {})", "app.x-hotkey-2097"},
        {"hotkey.bind({keyCode: 122, modifiers: 0}, function () {})", "app.x-hotkey-8388730"},  // F1
        {"hotkey.bind({keyCode: 50, modifiers: 256})", ""},                                     // no callback
        {"hotkey.bind({keyCode: 4, modifiers: 6144}, function () {})", ""},                     // already bound
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.call), c.result) << c.call;
    EXPECT_TRUE(holds("app.x-hotkey-2097"));
    EXPECT_TRUE(holds("app.x-hotkey-8388730"));
    // The fixture's key and the two accepted binds; the refused ones leave no registration or
    // event.
    EXPECT_EQ(registry->registrations.size(), 3u);
    EXPECT_EQ(JSPluginCenter::shared().events(kPlugin).size(), 3u);
}

TEST_F(HotKeyHandlerTest, UnreadableCombinationsAreRefusedByEveryCall) {
    LogCapture log;
    const char* combos[] = {
        "{keyCode: '49', modifiers: 2048}",
        "{keyCode: 49, modifiers: -2048}",
        "{keyCode: 49}",
        "{modifiers: 2048}",
        "{keyCode: 49.5, modifiers: 0}",
        "49",
        "null",
        "undefined",
    };
    for (const QString combo : combos) {
        EXPECT_EQ(run("hotkey.bind(" + combo + ", function () {})"), "") << combo.toStdString();
        EXPECT_EQ(run("hotkey.assignable(" + combo + ")"), "false") << combo.toStdString();
        EXPECT_EQ(run("hotkey.unbind(" + combo + ")"), "undefined") << combo.toStdString();
    }
    // Eight combinations make 24 calls, yet the message is expected eight times: once per
    // combination, not once per call.
    EXPECT_EQ(log.errors().count("Invalid key combo."), qsizetype(std::size(combos)));
    EXPECT_EQ(registry->registrations.size(), 1u) << "only the fixture's own key";
}

TEST_F(HotKeyHandlerTest, UnbindFreesTheKey) {
    // The script adds this up to 6144, so it names the fixture's own key.
    const QString combo = "{keyCode: 4, modifiers: 4096 + 2048}";
    EXPECT_EQ(run("hotkey.assignable(" + combo + ")"), "false") << "held by the plugin itself";
    run("hotkey.unbind(" + combo + ")");
    EXPECT_FALSE(holds(kBoundID));
    EXPECT_TRUE(JSPluginCenter::shared().events(kPlugin).empty());

    EXPECT_EQ(run("hotkey.assignable(" + combo + ")"), "true");
    EXPECT_TRUE(registry->registrations.empty()) << "the trial registration is released";
    EXPECT_EQ(run("hotkey.bind(" + combo + ", function () {})"), kBoundID);
}

TEST_F(HotKeyHandlerTest, KeysHeldByAnotherProgramAreRefused) {
    LogCapture log;
    // The same keys as key code 49 with modifiers 2048 in the script calls below.
    registry->takenByOthers << KeyCombination::key(49, KeyModifier::option);
    EXPECT_EQ(run("hotkey.assignable({keyCode: 49, modifiers: 2048})"), "false");
    const auto warnings = log.pluginLines(kPlugin, "Taken by system");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.front().level, spdlog::level::warn);

    EXPECT_EQ(run("hotkey.bind({keyCode: 49, modifiers: 2048}, function () {})"), "");
    EXPECT_TRUE(log.contains("Failed to register hotkey: keyCode: 49 modifiers: 2048 for: app.x"));
    EXPECT_EQ(JSPluginCenter::shared().events(kPlugin).size(), 1u) << "nothing recorded for the refused key";
}

TEST_F(HotKeyHandlerTest, RunningAgainMovesTheKeysToTheNewEngine) {
    // A weak pointer, so that the test does not itself keep the first engine alive.
    const std::weak_ptr<JSEngine> first = engine;
    engine = runPlugin(liveModules(), kPlugin, fixture("hotkey"));
    drainMain();
    EXPECT_TRUE(first.expired());
    ASSERT_TRUE(holds(kBoundID)) << "bound again by the new script";
    registry->press(kBoundID);
    drainMain();
    // Read from the new engine, so the press reached its script and not the old one.
    EXPECT_EQ(run("presses"), "1");
}

TEST_F(HotKeyHandlerTest, DisablingOrReloadingUnregistersTheKeys) {
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"disabled", [] { JSPluginCenter::shared().removeEngine(kPlugin); }},
        {"reloaded",
         [] {
             NotificationCenter::defaultCenter().post(
                 VxAppNotification::pluginReload,
                 {{VxAppNotification::pluginReloadKeyIdentifier, QStringList{kPlugin}}});
         }},
    };
    // Each round starts the plugin afresh, since the ending before it removed the engine and its
    // keys.
    for (const auto& [name, end] : endings) {
        engine = runPlugin(liveModules(), kPlugin, fixture("hotkey"));
        ASSERT_TRUE(holds(kBoundID)) << name;
        // Empties the test's own reference; while it was held, the engine could not expire.
        const std::weak_ptr<JSEngine> ending = std::exchange(engine, nullptr);
        end();
        drainMain();
        EXPECT_TRUE(waitFor([&] { return ending.expired(); })) << name;
        EXPECT_TRUE(registry->registrations.empty()) << name;
        EXPECT_TRUE(JSPluginCenter::shared().events(kPlugin).empty()) << name;
    }
}

}  // namespace
