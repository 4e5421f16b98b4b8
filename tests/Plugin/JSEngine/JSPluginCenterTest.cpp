#include <gtest/gtest.h>
#include <sched.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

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
    {
        const std::shared_ptr<JSEngine> engine = first.lock();
        ASSERT_TRUE(center().registerHotkeyEvent({49, 2048}, "center.plugin-hotkey-2097", *engine,
                                                 callback(engine, "(function () {})")));
        ASSERT_TRUE(center().registerEvent(TavoEventName::onPasteboardChanged, std::nullopt, *engine, nullptr, {}));
    }

    auto second = runPlugin(unservedModules(), kPlugin, plugin.folder());
    drainMain();
    // A tick running as it was replaced holds the old engine until it leaves.
    EXPECT_TRUE(waitFor([&] { return first.expired(); }));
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
    EXPECT_EQ(unloaded, QStringList({kPlugin, "center.without-engine"}));
    // The stop waits behind the unload in the plugin's queue.
    EXPECT_TRUE(waitFor([&] { return engine.expired(); }));
    EXPECT_EQ(log.pluginLines(kPlugin, "unloading").size(), 1u);

    // Lists that are missing, empty or not all texts are ignored.
    for (const QVariant& ids : {QVariant(), QVariant(QStringList()), QVariant(QVariantList{kPlugin, 3})}) {
        NotificationCenter::defaultCenter().post(VxAppNotification::pluginReload,
                                                 {{VxAppNotification::pluginReloadKeyIdentifier, ids}});
    }
    EXPECT_EQ(unloaded.size(), 2);
    NotificationCenter::defaultCenter().removeObserver(token);
}

// At the application's end, a reloaded engine whose "unload" still waits behind a busy call
// stops at once: the end would otherwise wait for that call's time limit.
TEST_F(JSPluginCenterTest, TheEndStopsAReloadedEngineStillBusy) {
    const ScopedTimes times({.callSeconds = 600});
    TempPlugin plugin("tavo.on('unload', function () {}); setTimeout(function () { while (true) {} }, 0);");
    std::weak_ptr<JSEngine> engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    ASSERT_TRUE(waitFor([&] {
        const std::shared_ptr<JSEngine> running = engine.lock();
        return running && running->busyElsewhere();
    }));
    NotificationCenter::defaultCenter().post(VxAppNotification::pluginReload,
                                             {{VxAppNotification::pluginReloadKeyIdentifier, QStringList{kPlugin}}});
    drainMain();
    EXPECT_FALSE(engine.expired()) << "the stop waits behind the busy call";
    center().removeAllEngines();
    EXPECT_TRUE(waitFor([&] { return engine.expired(); }));
}

// A plugin asked to run as the application starts may still be setting its engine up when
// the application ends: that engine does not register, else the script threads would keep
// serving it and the end would wait for them until it gave up.
TEST_F(JSPluginCenterTest, RunsAskedForBeforeTheEndRegisterNoEngine) {
    TempPlugin plugin("");
    const auto engineOfRun = [&](JSPluginCenter::RunTicket ticket) {
        const auto engine = JSEngine::create(
            {.identifier = kPlugin, .folder = plugin.folder(), .script = "index.js", .runTicket = ticket});
        EXPECT_TRUE(engine->setup(unservedModules()));
        return engine;
    };
    const auto askedBefore = center().requestRun();
    center().removeAllEngines();
    EXPECT_EQ(center().addEngine(engineOfRun(askedBefore)), JSPluginCenter::Registration::stoppedSince);
    EXPECT_EQ(center().engine(kPlugin), nullptr);
    EXPECT_EQ(center().addEngine(engineOfRun(center().requestRun())), JSPluginCenter::Registration::added)
        << "a run asked for after it";
}

TEST_F(JSPluginCenterTest, DisablingRemovesTheEngineWithoutUnload) {
    LogCapture log;
    TempPlugin plugin("tavo.on('unload', function () { console.info('unloading'); });");
    std::weak_ptr<JSEngine> engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    drainMain();
    center().removeEngine(kPlugin);
    // Its thread lets it go once the entry script ended, which a slow machine may still run.
    EXPECT_TRUE(waitFor([&] { return engine.expired(); }));
    EXPECT_TRUE(log.pluginLines(kPlugin, "unloading").empty());
}

TEST_F(JSPluginCenterTest, HotKeyPressesReachTheScriptOnTheMainThread) {
    LogCapture log;
    TempPlugin plugin("var presses = 0;");
    auto engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    const auto pressed = callback(engine, "(function () { presses += 1; })");
    const QString id = "center.plugin-hotkey-1";

    EXPECT_TRUE(center().registerHotkeyEvent({1, 0}, id, *engine, pressed));
    EXPECT_TRUE(center().registerHotkeyEvent({1, 0}, id, *engine, pressed));
    EXPECT_EQ(center().events(kPlugin).size(), 1u) << "one event per id";
    hotKeys_->press(id);
    drainMain();
    EXPECT_EQ(eval(*engine, "presses"), "1");

    center().removeEvent(id);
    EXPECT_TRUE(center().events(kPlugin).empty());
    center().fireHotKeyEvent(id, kPlugin);
    EXPECT_TRUE(log.contains("Failed to callback on hotkey. eventID: " + id + " for: " + kPlugin));

    hotKeys_->accepts = false;
    EXPECT_FALSE(center().registerHotkeyEvent({2, 256}, "refused", *engine, pressed));
    EXPECT_TRUE(log.contains("Failed to register hotkey: keyCode: 2 modifiers: 256 for: center.plugin"));
    EXPECT_TRUE(center().events(kPlugin).empty());
}

// An engine's calls run on a while after its plugin was stopped or run again: what it
// binds then is refused with nothing kept, and its unbind leaves its successor's key alone.
TEST_F(JSPluginCenterTest, AnEngineNoLongerItsPluginsRegistersNothing) {
    TempPlugin plugin("");
    const QString id = "center.plugin-hotkey-1";
    const auto stale = runPlugin(unservedModules(), kPlugin, plugin.folder());
    const auto pressed = callback(stale, "(function () {})");

    hotKeys_->whileGrabbing = [] { center().removeEngine(kPlugin); };
    EXPECT_FALSE(center().registerHotkeyEvent({1, 0}, id, *stale, pressed)) << "stopped while it grabbed";
    hotKeys_->whileGrabbing = nullptr;
    EXPECT_EQ(hotKeys_->unregistered, QStringList{id});
    EXPECT_FALSE(center().registerHotkeyEvent({1, 0}, id, *stale, pressed)) << "stopped before";
    EXPECT_FALSE(center().registerEvent(TavoEventName::onPasteboardChanged, std::nullopt, *stale, pressed, {}));
    EXPECT_TRUE(hotKeys_->registered.isEmpty());
    EXPECT_TRUE(center().events(kPlugin).empty());

    const auto current = runPlugin(unservedModules(), kPlugin, plugin.folder());
    ASSERT_TRUE(center().registerHotkeyEvent({1, 0}, id, *current, callback(current, "(function () {})")));
    EXPECT_FALSE(center().registerHotkeyEvent({1, 0}, id, *stale, pressed)) << "run again";
    center().unregisterHotkeyEvent(id, *stale);
    EXPECT_TRUE(hotKeys_->registered.contains(id));
    EXPECT_EQ(center().events(kPlugin).size(), 1u);
    center().unregisterHotkeyEvent(id, *current);
    EXPECT_TRUE(hotKeys_->registered.isEmpty());
}

// The main thread takes the registry's lock. A script thread holding it when a collection
// suspended it would hold the main thread up: a call's end and a surface write's check do
// not take it, and go on while another thread holds it.
TEST_F(JSPluginCenterTest, CallEndsAndSurfaceChecksGoOnWhileTheRegistryIsHeld) {
    TempPlugin plugin("");
    const auto engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    std::promise<void> holding;
    std::promise<void> letGo;
    // The registry calls the dropper of a plugin's cached page with its lock held.
    center().setWebViewCacheDropper([&, letGoFuture = letGo.get_future().share()](const QString& pluginID) {
        if (pluginID != "center.other") return;
        holding.set_value();
        letGoFuture.wait();
    });
    std::thread holder([] { center().removeEngine("center.other"); });
    holding.get_future().wait();

    auto checks = std::async(std::launch::async, [&] {
        return std::pair(center().isCurrent(*engine), center().scriptTimeSpent(kPlugin, std::chrono::milliseconds(1)));
    });
    const bool wentOn = checks.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    letGo.set_value();
    holder.join();
    center().setWebViewCacheDropper({});
    ASSERT_TRUE(wentOn) << "waited for the registry's lock";
    EXPECT_EQ(checks.get(), std::pair(true, false));
}

TEST_F(JSPluginCenterTest, EventsWithoutIdAreKeyedByPluginAndName) {
    TempPlugin plugin("");
    auto engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
    center().registerEvent(TavoEventName::onPasteboardChanged, std::nullopt, *engine, nullptr, {1});
    center().registerEvent(TavoEventName::onPasteboardChanged, std::nullopt, *engine, nullptr, {2});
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

namespace {

// Stand-ins for what the memory bound all engines share measures: the process's size, each
// engine's last reading, and what a renewed reading finds.
class MeasuredMemory {
  public:
    static constexpr std::int64_t kMiB = std::int64_t(1) << 20;

    JSPluginCenter::MemoryMeasures measures() {
        return {
            .processBytes =
                [this] {
                    std::lock_guard guard(lock_);
                    ++processReads_;
                    return processMiB_ * kMiB;
                },
            .held =
                [this](const JSEngine& engine) {
                    std::lock_guard guard(lock_);
                    return readingsMiB_.value(engine.identifier()) * kMiB;
                },
            .renew =
                [this](const std::shared_ptr<JSEngine>& engine, std::function<void()> renewed) {
                    {
                        std::lock_guard guard(lock_);
                        ++renewals_;
                        if (held_) {
                            heldBack_.insert(engine->identifier(), std::move(renewed));
                            return;
                        }
                        readingsMiB_[engine->identifier()] = actualMiB_.value(engine->identifier());
                    }
                    renewed();
                },
        };
    }
    // While held, renewals wait until finished one by one, as slow readings on the collector's thread would.
    void holdRenewals(bool held) {
        std::lock_guard guard(lock_);
        held_ = held;
    }
    void finishRenewal(const QString& identifier) {
        std::function<void()> renewed;
        {
            std::lock_guard guard(lock_);
            renewed = heldBack_.take(identifier);
            readingsMiB_[identifier] = actualMiB_.value(identifier);
        }
        if (renewed) renewed();
    }
    void setProcess(std::int64_t mib) {
        std::lock_guard guard(lock_);
        processMiB_ = mib;
    }
    // Each engine's reading as last taken, and what it holds now.
    void setEngine(const QString& identifier, std::int64_t readingMiB, std::int64_t actualMiB) {
        std::lock_guard guard(lock_);
        readingsMiB_[identifier] = readingMiB;
        actualMiB_[identifier] = actualMiB;
    }
    int processReads() const {
        std::lock_guard guard(lock_);
        return processReads_;
    }
    int renewals() const {
        std::lock_guard guard(lock_);
        return renewals_;
    }

  private:
    mutable std::mutex lock_;
    std::int64_t processMiB_ = 0;
    QHash<QString, std::int64_t> readingsMiB_;
    QHash<QString, std::int64_t> actualMiB_;
    int processReads_ = 0;
    int renewals_ = 0;
    bool held_ = false;
    QHash<QString, std::function<void()>> heldBack_;
};

// Lets the plugins' start finish ("load" delivered): a stopped engine still in a call counts
// against the bound, so the rounds below need engines that are quiet.
void awaitQuiet(const std::vector<std::shared_ptr<JSEngine>>& engines) {
    drainMain();
    for (const auto& engine : engines) waitForQueuedCalls(*engine);
}

}  // namespace

// Plugins that grew and then went quiet still count against the bound all engines share: no
// call of theirs renews what they were last measured to hold (a reading taken before their
// last growth), so the watch renews every engine's reading while the process is past the
// bound, and the bound then stops the largest until the rest fit.
TEST_F(JSPluginCenterTest, QuietPluginsAreCountedAgainstTheSharedMemoryBound) {
    const struct {
        const char* name;
        std::int64_t processMiB;
        std::vector<std::int64_t> actualMiB;  // every reading so far: 100 MiB
        bool renewed;
        std::vector<bool> stopped;
    } cases[] = {
        {"four quiet plugins past the bound", 1700, {380, 420, 400, 390}, true, {false, true, true, false}},
        {"together within the bound", 1400, {300, 320, 340, 20}, true, {false, false, false, false}},
        {"a process within the bound has none past it",
         1000,
         {400, 400, 400, 400},
         false,
         {false, false, false, false}},
    };
    MeasuredMemory memory;
    center().setMemoryMeasures(memory.measures());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The watch also runs by itself while the plugins start (slowly on a loaded machine): it
        // must find the process within the bound then, not as large as the last case left it.
        memory.setProcess(200);
        std::vector<std::unique_ptr<TempPlugin>> folders;
        std::vector<std::shared_ptr<JSEngine>> engines;
        for (std::size_t i = 0; i < c.actualMiB.size(); ++i) {
            folders.push_back(std::make_unique<TempPlugin>(QStringLiteral("var quiet = true;")));
            const QString identifier = QStringLiteral("quiet.plugin.%1").arg(i);
            memory.setEngine(identifier, 100, c.actualMiB[i]);
            engines.push_back(runPlugin(unservedModules(), identifier, folders.back()->folder()));
            ASSERT_NE(engines.back(), nullptr);
        }
        awaitQuiet(engines);
        center().watchEnginesMemory();  // a process within the bound: nothing renewed
        drainMain();
        for (const auto& engine : engines) ASSERT_FALSE(engine->stopped());

        const int renewals = memory.renewals();
        memory.setProcess(c.processMiB);
        center().watchEnginesMemory();
        drainMain();
        EXPECT_EQ(memory.renewals() > renewals, c.renewed);
        for (std::size_t i = 0; i < engines.size(); ++i) {
            const QString& identifier = engines[i]->identifier();
            EXPECT_EQ(engines[i]->stopped(), c.stopped[i]) << identifier.toStdString();
            EXPECT_EQ(log.pluginLines(identifier, QStringLiteral("held the most memory")).empty(), !c.stopped[i])
                << identifier.toStdString();
        }
        for (const auto& engine : engines) stopPlugin(engine->identifier());
    }

    // The watch runs by itself.
    const int reads = memory.processReads();
    memory.setEngine("quiet.plugin.0", 0, 0);
    TempPlugin folder(QStringLiteral("var quiet = true;"));
    ASSERT_NE(runPlugin(unservedModules(), "quiet.plugin.0", folder.folder()), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return memory.processReads() > reads; }, 10000));
    stopPlugin("quiet.plugin.0");
    center().setMemoryMeasures(JSPluginCenter::liveMemoryMeasures());
}

// Four plugins fill their heaps at different times and go quiet, some read while they filled.
// Each round of the watch while the process is past the bound renews every reading, also once a
// stop left the process no larger than before, and stops the largest until the rest fit,
// telling the figure it acted on (the stand-ins' figures, not what the engines really hold).
TEST_F(JSPluginCenterTest, QuietPluginsReachingTheBoundInTurnAreStoppedLargestFirst) {
    const struct {
        const char* name;
        std::size_t grown;                   // the plugin that filled its heap since the last round
        std::int64_t readingMiB, actualMiB;  // its reading taken while it filled, what it holds now
        std::int64_t processMiB;
        std::optional<std::size_t> stopped;  // the plugin this round stops
        const char* told;                    // the figure its line tells
    } rounds[] = {
        {"the first fills within the bound", 0, 256, 400, 700, std::nullopt, nullptr},
        {"the second fills: renewed, they fit", 1, 256, 430, 1130, std::nullopt, nullptr},
        {"the third fills: the largest goes", 2, 256, 380, 1510, 1, "held the most memory (430 MiB)"},
        {"the fourth fills with what the stopped one gave back", 3, 300, 410, 1510, 3,
         "held the most memory (410 MiB)"},
        {"the other two fit", 0, 400, 400, 1510, std::nullopt, nullptr},
    };
    MeasuredMemory memory;
    center().setMemoryMeasures(memory.measures());
    LogCapture log;
    std::array<TempPlugin, 4> folders;
    std::vector<std::shared_ptr<JSEngine>> engines;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        folders[i].write(QStringLiteral("index.js"), QStringLiteral("var quiet = true;"));
        const QString identifier = QStringLiteral("filling.plugin.%1").arg(i);
        memory.setEngine(identifier, 20, 20);
        engines.push_back(runPlugin(unservedModules(), identifier, folders[i].folder()));
        ASSERT_NE(engines.back(), nullptr);
    }
    awaitQuiet(engines);
    std::vector<bool> stopped(engines.size(), false);
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        memory.setEngine(engines[round.grown]->identifier(), round.readingMiB, round.actualMiB);
        memory.setProcess(round.processMiB);
        center().watchEnginesMemory();
        drainMain();
        if (round.stopped) stopped[*round.stopped] = true;
        for (std::size_t i = 0; i < engines.size(); ++i) {
            const QString& identifier = engines[i]->identifier();
            EXPECT_EQ(engines[i]->stopped(), stopped[i]) << identifier.toStdString();
            EXPECT_EQ(center().engine(identifier) == nullptr, stopped[i]) << identifier.toStdString();
        }
        if (round.stopped) {
            const QString& identifier = engines[*round.stopped]->identifier();
            const auto lines = log.pluginLines(identifier, QStringLiteral("held the most memory"));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(lines.front().message.contains(QString::fromLatin1(round.told)))
                << lines.front().message.toStdString();
        }
    }
    for (const auto& engine : engines) stopPlugin(engine->identifier());
    center().setMemoryMeasures(JSPluginCenter::liveMemoryMeasures());
}

// The bound acts on one round's readings together: checked with some renewed and others still as
// old as their plugin's last growth, it would stop a plugin that is not the largest. No round
// starts while the last one's readings are still being taken.
TEST_F(JSPluginCenterTest, TheBoundActsOnceTheRoundsReadingsAreAllIn) {
    MeasuredMemory memory;
    center().setMemoryMeasures(memory.measures());
    LogCapture log;
    const struct {
        const char* identifier;
        std::int64_t readingMiB, actualMiB;
    } plugins[] = {{"round.largest", 300, 600}, {"round.second", 100, 500}, {"round.small", 300, 300}};
    std::array<TempPlugin, 3> folders;
    std::vector<std::shared_ptr<JSEngine>> engines;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        folders[i].write(QStringLiteral("index.js"), QStringLiteral("var quiet = true;"));
        memory.setEngine(plugins[i].identifier, plugins[i].readingMiB, plugins[i].actualMiB);
        engines.push_back(runPlugin(unservedModules(), plugins[i].identifier, folders[i].folder()));
        ASSERT_NE(engines.back(), nullptr);
    }
    awaitQuiet(engines);  // and the checks the engines' first readings asked for, on readings within the bound
    memory.holdRenewals(true);
    memory.setProcess(1600);
    center().watchEnginesMemory();
    EXPECT_EQ(memory.renewals(), 3);
    // The second's reading comes in first: 300 + 500 + 300 MiB would stop it.
    memory.finishRenewal("round.second");
    memory.finishRenewal("round.small");
    center().watchEnginesMemory();
    drainMain();
    EXPECT_EQ(memory.renewals(), 3) << "no round while one is out";
    for (const auto& engine : engines) EXPECT_FALSE(engine->stopped()) << engine->identifier().toStdString();

    memory.finishRenewal("round.largest");
    drainMain();
    EXPECT_TRUE(engines[0]->stopped());
    EXPECT_FALSE(engines[1]->stopped()) << "500 + 300 MiB fit";
    EXPECT_FALSE(engines[2]->stopped());
    EXPECT_EQ(log.pluginLines("round.largest", QStringLiteral("held the most memory (600 MiB)")).size(), 1u);

    memory.holdRenewals(false);
    center().watchEnginesMemory();
    EXPECT_EQ(memory.renewals(), 5) << "the next round renews the two left";
    for (const auto& engine : engines) stopPlugin(engine->identifier());
    center().setMemoryMeasures(JSPluginCenter::liveMemoryMeasures());
}

namespace {

// Memory the plugin's heap holds that no reading of its gate has seen: an array buffer of
// untouched pages, made through the API without running script (the watchdog reads the heap
// whenever the process grew) and kept as a global.
bool holdUnread(const JSEngine& engine, std::size_t bytes) {
    JSContextRef ctx = engine.context();
    JSObjectRef buffer = JSObjectMakeArrayBufferWithBytesNoCopy(
        ctx, std::calloc(bytes, 1), bytes, [](void* data, void*) { std::free(data); }, nullptr, nullptr);
    if (buffer == nullptr) return false;
    const ScriptString name(QStringLiteral("unread"));
    JSObjectSetProperty(ctx, JSContextGetGlobalObject(ctx), name.ref(), buffer, kJSPropertyAttributeNone, nullptr);
    return true;
}

}  // namespace

// The live renewal reads what an engine holds now: on the heap collector's thread for a quiet
// engine, and asked of the thread running the script for one busy on a worker.
TEST_F(JSPluginCenterTest, RenewingReadsWhatAnEngineHoldsNow) {
    constexpr std::int64_t kUnread = std::int64_t(64) << 20;
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker ? "running on a worker" : "quiet");
        TempPlugin plugin(onWorker ? QStringLiteral("var until = Date.now() + 60000; while (Date.now() < until) {}")
                                   : QStringLiteral("var quiet = true;"));
        const std::shared_ptr<JSEngine> engine =
            JSEngine::create({kPlugin, plugin.folder(), QStringLiteral("index.js"), false});
        ASSERT_TRUE(engine->setup(unservedModules()));
        ASSERT_TRUE(holdUnread(*engine, kUnread));
        std::thread worker;
        const auto run = [engine] { engine->run().subscribe([](const std::optional<QString>&) {}); };
        if (onWorker) {
            worker = std::thread(run);
            ASSERT_TRUE(waitFor([&] { return engine->busyElsewhere(); }));
        } else {
            run();
        }
        ASSERT_LT(engine->held(), kUnread) << "no reading saw the buffer yet";

        std::atomic<bool> renewed = false;
        JSPluginCenter::liveMemoryMeasures().renew(engine, [&] { renewed = true; });
        EXPECT_TRUE(waitFor([&] { return renewed.load() && engine->held() >= kUnread; }));
        EXPECT_FALSE(engine->stopped());
        stopPlugin(kPlugin);
        if (worker.joinable()) worker.join();
    }
}

namespace {

// A native function that holds the script's call until released, as native work or a storm of
// short promise jobs holds it past the engine's stop (no watchdog look ends either). It tells
// the scheduling policy of the thread it holds.
class HeldCalls {
  public:
    HeldCalls() { state() = std::make_shared<State>(); }
    ~HeldCalls() { release(); }
    // Defines `hold()` in the plugin's context; the plugin calls it from a timer once defined.
    static bool define(const JSEngine& engine) {
        JSContextRef ctx = engine.context();
        const ScriptString name(QStringLiteral("hold"));
        JSObjectRef function = JSObjectMakeFunctionWithCallback(ctx, name.ref(), &HeldCalls::hold);
        JSValueRef exception = nullptr;
        JSObjectSetProperty(ctx, JSContextGetGlobalObject(ctx), name.ref(), function, kJSPropertyAttributeNone,
                            &exception);
        return exception == nullptr;
    }
    static constexpr const char* kScript =
        "var timer = setInterval(function () { if (typeof hold === 'function') hold(); }, 20);";
    int held() const { return state()->held; }
    int policy() const { return state()->policy; }
    void release() { state()->released = true; }

  private:
    struct State {
        std::atomic<int> held = 0;  // calls inside hold() now
        std::atomic<int> policy = -1;
        std::atomic<bool> released = false;
    };
    static std::shared_ptr<State>& state() {
        static std::shared_ptr<State> current;
        return current;
    }
    static JSValueRef hold(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
        const std::shared_ptr<State> held = state();  // outlives a test that ended before the call returns
        ++held->held;
        while (!held->released) {
            held->policy = sched_getscheduler(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        --held->held;
        return JSValueMakeUndefined(ctx);
    }
};

// Runs a plugin whose timer call is held in native code.
std::shared_ptr<JSEngine> runHeldPlugin(const QString& identifier, const TempPlugin& folder, const HeldCalls& calls,
                                        int heldBefore) {
    std::shared_ptr<JSEngine> engine = runPlugin(unservedModules(), identifier, folder.folder());
    if (engine == nullptr || !HeldCalls::define(*engine)) return nullptr;
    return waitFor([&] { return calls.held() > heldBefore; }) ? engine : nullptr;
}

}  // namespace

// A stopped plugin whose call cannot be ended keeps its heap, which counts against the bound all
// engines share until the call leaves; then it no longer does.
TEST_F(JSPluginCenterTest, AStoppedEngineStillInACallCountsAgainstTheSharedMemoryBound) {
    MeasuredMemory memory;
    center().setMemoryMeasures(memory.measures());
    LogCapture log;
    HeldCalls calls;
    TempPlugin heldFolder(QString::fromLatin1(HeldCalls::kScript));
    memory.setEngine("held.plugin", 600, 600);
    std::shared_ptr<JSEngine> held = runHeldPlugin("held.plugin", heldFolder, calls, 0);
    ASSERT_NE(held, nullptr);
    center().removeEngine("held.plugin");
    drainMain();
    ASSERT_TRUE(held->stopped());
    ASSERT_TRUE(held->inCall());

    const auto runQuiet = [&](const QString& identifier, std::int64_t mib, const TempPlugin& folder) {
        memory.setEngine(identifier, mib, mib);
        return runPlugin(unservedModules(), identifier, folder.folder());
    };
    TempPlugin quietFolder(QStringLiteral("var quiet = true;"));
    const std::shared_ptr<JSEngine> beside = runQuiet("beside.plugin", 500, quietFolder);
    ASSERT_NE(beside, nullptr);
    center().boundEnginesMemory();
    drainMain();
    EXPECT_TRUE(beside->stopped()) << "600 MiB still held by the stopped call and 500 running";
    EXPECT_EQ(log.pluginLines("beside.plugin", QStringLiteral("held the most memory (500 MiB)")).size(), 1u);

    calls.release();
    ASSERT_TRUE(waitFor([&] { return !held->inCall(); }));
    const std::shared_ptr<JSEngine> after = runQuiet("after.plugin", 500, quietFolder);
    ASSERT_NE(after, nullptr);
    center().boundEnginesMemory();
    drainMain();
    EXPECT_FALSE(after->stopped()) << "the stopped call left: its heap goes";
    stopPlugin("beside.plugin");
    stopPlugin("after.plugin");
    center().setMemoryMeasures(JSPluginCenter::liveMemoryMeasures());
}

// A call that outlives its engine's stop gets only spare processor time, also once the engine
// left the registry; a plugin with kMaxStuckEngines such engines is not run again, and is told
// so once, until one of them ends.
TEST_F(JSPluginCenterTest, StuckEnginesRunOnSpareTimeAndHoldBackTheirPluginsNextRuns) {
    LogCapture log;
    HeldCalls calls;
    TempPlugin folder(QString::fromLatin1(HeldCalls::kScript));
    std::vector<std::weak_ptr<JSEngine>> stuck;
    for (int run = 0; run < JSPluginCenter::kMaxStuckEngines; ++run) {
        std::shared_ptr<JSEngine> engine = runHeldPlugin(kPlugin, folder, calls, run);
        ASSERT_NE(engine, nullptr);
        center().removeEngine(kPlugin);
        // Lowered by the watch the registry runs by itself, a second after the stop.
        ASSERT_TRUE(waitFor([&] { return engine->stuck() && calls.policy() == SCHED_IDLE; })) << "run " << run;
        stuck.push_back(engine);
    }
    const auto refusals = [&] {
        return log
            .pluginLines(kPlugin, QStringLiteral("cannot be ended, and keep running until the application "
                                                 "restarts"))
            .size();
    };
    for (int again = 0; again < 2; ++again) {
        const std::shared_ptr<JSEngine> refused = runPlugin(unservedModules(), kPlugin, folder.folder());
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(center().engine(kPlugin), nullptr) << "refused " << again;
    }
    EXPECT_EQ(refusals(), 1u) << "told once";

    calls.release();
    ASSERT_TRUE(waitFor([&] { return calls.held() == 0; }));
    TempPlugin quiet(QStringLiteral("var quiet = true;"));
    EXPECT_NE(runPlugin(unservedModules(), kPlugin, quiet.folder()), nullptr);
    EXPECT_NE(center().engine(kPlugin), nullptr) << "runs again once its stuck engines ended";
}
