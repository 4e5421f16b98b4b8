#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <array>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "Plugin/JSEngine/NativeHold.h"
#include "Plugin/JSEngine/ScriptGate.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Plugin/JSEngine/TimerJS.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

constexpr const char* kHostile = "hostile.plugin";
constexpr const char* kHealthy = "healthy.plugin";

std::int64_t residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096 / (1 << 20);
}

// The plugin run from a thread of its own, as the run queue runs it; `returned` once its entry
// script ended on the plugin's thread (or was dropped with the plugin).
class WorkerRun {
  public:
    explicit WorkerRun(const QString& folder)
        : engine(JSEngine::create({kHostile, folder, QStringLiteral("index.js"), false})) {
        if (!engine->setup(unservedModules())) return;
        thread_ = std::thread([this, engine = engine] {
            engine->run().subscribe([](const std::optional<QString>&) {});
            auto ran = std::make_shared<std::promise<void>>();
            std::future<void> entryEnded = ran->get_future();
            // Only the call holds the promise: a dropped call breaks it, which ends the wait too.
            if (engine->callScript([ran = std::move(ran)] { ran->set_value(); })) entryEnded.wait();
            returned = true;
        });
    }
    ~WorkerRun() { join(); }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

    std::shared_ptr<JSEngine> engine;
    std::atomic<bool> returned = false;

  private:
    std::thread thread_;
};

class ScriptLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        healthy_.write("index.js", "var ticks = 0; setInterval(function () { ticks += 1; }, 10);");
        healthyEngine_ = runPlugin(unservedModules(), kHealthy, healthy_.folder());
        ASSERT_NE(healthyEngine_, nullptr);
    }
    void TearDown() override {
        stopPlugin(kHostile);
        stopPlugin(kHealthy);
    }

    // The well-behaved plugin's interval still ticks.
    bool healthyStillRuns() {
        const int before = eval(*healthyEngine_, "ticks").toInt();
        return waitFor([&] { return eval(*healthyEngine_, "ticks").toInt() > before + 2; });
    }

    TempPlugin healthy_;
    std::shared_ptr<JSEngine> healthyEngine_;
};

// Busy scripts: each call ends at its limit, the plugin is stopped and dropped, the others
// keep running.
TEST_F(ScriptLimitsTest, BusyScriptsAreStopped) {
    // The entry script's own limit, which is long, is not what is looked at here.
    const ScopedTimes times({.callSeconds = 1.0, .entrySeconds = 1.0});
    const struct {
        const char* name;
        const char* script;
        const char* expectedStop;
    } cases[] = {
        {"endless entry script", "while (true) {}", "over its time limit"},
        {"endless load handler", "tavo.on('load', function () { while (true) {} });", "over its time limit"},
        {"endless timer", "setTimeout(function () { while (true) {} }, 0);", "over its time limit"},
        // Most of the time goes to native cache writes; it counts all the same.
        {"cache-write loop", "var c = require('cache'); setTimeout(function () { while (true) c.set('k', 'v'); }, 0);",
         "over its time limit"},
        {"allocation loop", "var kept = []; while (true) kept.push(new Array(100000).fill(1.5));", "Stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TempPlugin hostile(QString::fromLatin1(c.script));
        const std::shared_ptr<JSEngine> engine = runPlugin(unservedModules(), kHostile, hostile.folder());
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(waitFor([&] { return engine->stopped(); }));
        drainMain();
        EXPECT_EQ(JSPluginCenter::shared().engine(kHostile), nullptr) << "the stopped engine is dropped";
        EXPECT_FALSE(log.pluginLines(kHostile, QString::fromLatin1(c.expectedStop)).empty());
        EXPECT_LT(residentMiB(), 2048);
        EXPECT_TRUE(healthyStillRuns());
    }
}

// Busy plugins, each under its call limit, together take more than the application may give
// its scripts: the plugin that took the most is stopped, then the next, and the well-behaved
// plugin keeps running. The shared bound is set low (a tenth of a processor) so that even on a
// loaded machine, where each busy plugin gets only a share of one, the last of them passes it
// alone, while the well-behaved plugin stays far below it.
TEST_F(ScriptLimitsTest, BusyPluginsTogetherAreStoppedLongestFirst) {
    const ScopedTimes times({.busyInWindow = ScriptLimits::busyWindow / 10});
    LogCapture log;
    std::array<TempPlugin, 3> folders;
    std::vector<std::shared_ptr<JSEngine>> busy;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        folders[i].write(
            "index.js",
            "setInterval(function () { var until = Date.now() + 400; while (Date.now() < until) {} }, 10);");
        busy.push_back(runPlugin(unservedModules(), QStringLiteral("busy.plugin.%1").arg(i), folders[i].folder()));
        ASSERT_NE(busy.back(), nullptr);
    }
    for (const std::shared_ptr<JSEngine>& engine : busy) {
        SCOPED_TRACE(engine->identifier().toStdString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine->stopped(); }, 60000));
        EXPECT_FALSE(log.pluginLines(engine->identifier(), QStringLiteral("took the most processor time")).empty());
    }
    EXPECT_FALSE(healthyEngine_->stopped());
    EXPECT_TRUE(healthyStillRuns());
    for (const std::shared_ptr<JSEngine>& engine : busy) stopPlugin(engine->identifier());
}

// What plugins hold together is bounded too: past the bound, the plugins holding the most are
// stopped, as few as bring the others under it. Held here by a native module, as response
// bodies are, so that the test needs no such memory.
TEST_F(ScriptLimitsTest, PluginsTogetherStayUnderTheirSharedMemoryBound) {
    const struct {
        const char* name;
        std::vector<int> heldMiB;
        std::vector<bool> stopped;
    } cases[] = {
        {"under the bound together", {300, 320, 340}, {false, false, false}},
        {"the largest goes", {300, 450, 350}, {false, true, false}},
        {"the largest ones go until the rest fits", {500, 100, 490, 480}, {true, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::vector<std::unique_ptr<TempPlugin>> folders;
        std::vector<std::shared_ptr<JSEngine>> engines;
        std::vector<std::unique_ptr<NativeHold>> holds;
        for (std::size_t i = 0; i < c.heldMiB.size(); ++i) {
            folders.push_back(std::make_unique<TempPlugin>(QStringLiteral("var idle = true;")));
            engines.push_back(
                runPlugin(unservedModules(), QStringLiteral("holding.plugin.%1").arg(i), folders.back()->folder()));
            ASSERT_NE(engines.back(), nullptr);
            holds.push_back(std::make_unique<NativeHold>(engines.back()));
            ASSERT_TRUE(holds.back()->resize(std::int64_t(c.heldMiB[i]) << 20));
        }
        drainMain();
        for (std::size_t i = 0; i < engines.size(); ++i) {
            const QString& identifier = engines[i]->identifier();
            EXPECT_EQ(engines[i]->stopped(), c.stopped[i]) << identifier.toStdString();
            EXPECT_EQ(log.pluginLines(identifier, QStringLiteral("held the most memory")).empty(), !c.stopped[i])
                << identifier.toStdString();
        }
        EXPECT_FALSE(healthyEngine_->stopped());
        holds.clear();
        for (const std::shared_ptr<JSEngine>& engine : engines) stopPlugin(engine->identifier());
    }
}

// The entry script runs on the plugin's thread: the main thread never waits for it, and
// dropping the engine stops it.
TEST_F(ScriptLimitsTest, MainThreadNeverWaitsForABusyWorker) {
    LogCapture log;
    TempPlugin hostile("tavo.on('query', function () { console.info('query'); }); while (true) {}");
    WorkerRun run(hostile.folder());
    ASSERT_TRUE(waitFor([&] { return run.engine->busyElsewhere(); }));

    run.engine->fireEvent(QStringLiteral("query"), {}, QStringLiteral("tavo"));
    EXPECT_FALSE(run.returned) << "the script is still running";
    EXPECT_TRUE(healthyStillRuns());

    JSPluginCenter::shared().removeEngine(kHostile);
    run.engine.reset();
    EXPECT_TRUE(waitFor([&] { return run.returned.load(); })) << "a dropped engine's script is stopped";
    run.join();
    EXPECT_TRUE(log.contains(QStringLiteral("Stopped the running script of plugin: hostile.plugin")));
    EXPECT_FALSE(log.contains(QStringLiteral("query"))) << "a call waiting for a stopped script goes with it";
}

// JavaScriptCore's watchdog cannot end native code such as JSON.stringify: a call that spent
// its time limit there, and returned straight after, is stopped as it leaves. The call reads
// 400 million members that JSON leaves out (an object of 4,096 undefined members, 100,000
// times over; about half a second here, with little memory), far past a limit of 50 ms.
TEST_F(ScriptLimitsTest, NativeWorkPastTheTimeLimitStopsThePluginAsTheCallReturns) {
    const ScopedTimes times({.callSeconds = 0.05});
    LogCapture log;
    TempPlugin hostile(
        "var member = {}; for (var j = 0; j < 4096; j++) member['k' + j] = undefined;\n"
        "var value = []; for (var i = 0; i < 100000; i++) value.push(member);\n"
        "_fireEventNamed = function (name) { if (name === 'tick') JSON.stringify(value); };\n");
    WorkerRun run(hostile.folder());
    run.join();
    ASSERT_TRUE(run.returned);
    ASSERT_FALSE(run.engine->stopped());

    run.engine->fireEvent(QStringLiteral("tick"), {}, QStringLiteral("os"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.engine->stopped(); }, 60000)) << "stopped once the call returned";
    EXPECT_FALSE(log.pluginLines(kHostile, QStringLiteral("ran over its time limit (0.05 s)")).empty());
    drainMain();
    EXPECT_EQ(JSPluginCenter::shared().engine(kHostile), nullptr) << "the stopped engine is dropped";
    EXPECT_TRUE(healthyStillRuns());
}

// Calls made while the entry script still runs wait in the plugin's queue and
// arrive afterwards on the plugin's thread, in order, once each.
TEST_F(ScriptLimitsTest, CallsWhileTheEntryScriptRunsArriveLaterInOrder) {
    for (const int busyMilliseconds : {200, 600, 1500}) {
        SCOPED_TRACE(busyMilliseconds);
        TempPlugin plugin(
            QStringLiteral("var got = [], ticks = 0; tavo.on('query', function (p) { got.push('event' + p); });"
                           "setTimeout(function () { ticks += 1; }, 1);"
                           "var started = Date.now(); while (Date.now() - started < %1) {}")
                .arg(busyMilliseconds));
        WorkerRun run(plugin.folder());
        const std::shared_ptr<JSEngine>& engine = run.engine;
        ASSERT_TRUE(waitFor([&] { return engine->busyElsewhere(); }));
        for (int i = 0; i < 3; ++i) engine->fireEvent(QStringLiteral("query"), {i}, QStringLiteral("tavo"));
        ASSERT_TRUE(waitFor([&] { return run.returned.load(); }));
        run.join();
        EXPECT_TRUE(waitFor([&] { return eval(*engine, "got.join()") == u"event0,event1,event2"; }))
            << eval(*engine, "got.join()").toStdString();
        drainMain();
        EXPECT_EQ(eval(*engine, "got.length"), u"3") << "each call runs exactly once";
        EXPECT_EQ(eval(*engine, "ticks"), u"1") << "a timer that fired meanwhile runs once";
        stopPlugin(kHostile);
    }
}

TEST_F(ScriptLimitsTest, AllocationOnAWorkerStopsAtTheHeapBound) {
    LogCapture log;
    TempPlugin hostile("var kept = []; while (true) kept.push(new Array(100000).fill(1.5));");
    auto engine = JSEngine::create({kHostile, hostile.folder(), QStringLiteral("index.js"), false});
    ASSERT_TRUE(engine->setup(unservedModules()));
    std::thread([engine] { engine->run().subscribe([](const std::optional<QString>&) {}); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine->stopped(); }, 60000));
    EXPECT_FALSE(log.pluginLines(kHostile, QStringLiteral("holds more than 512 MiB")).empty());
    EXPECT_LT(residentMiB(), 2048);
    // What it allocated since the heap's last collection counts too: it stops near its bound, not
    // at up to twice it. The margin is what it may allocate between two looks of the watchdog.
    EXPECT_LT(heapStatistic(*engine, QStringLiteral("heapCapacity")), double(640 << 20));
}

// Values nested 100,000 deep reach every native entry that parses, copies or
// converts plugin data; each refuses them with its usual answer. The JSON text
// is built by hand: the script-side wrappers' JSON.stringify would throw on such
// a value before any native code saw it. On a worker, as an entry script: building
// and converting the values takes longer than a main-thread call may.
TEST_F(ScriptLimitsTest, DeeplyNestedValuesAreRefused) {
    TempPlugin hostile(
        "require('cache'); require('hotkey'); require('http'); require('menu-bar');\n"
        "var deepText = new Array(100001).join('[') + new Array(100001).join(']');\n"
        "var deepObject = {}, answers = {};\n"
        "for (var i = 0; i < 100000; i++) deepObject = { a: deepObject };\n"
        "answers.cache = _cache._setObjForKey('{\"key\": \"k\", \"type\": \"\", \"value\": ' + deepText + '}', 'k');\n"
        "answers.hotkey = _hotkey._assignable(deepObject);\n"
        "_http._sendRequest('{\"url\": \"https://127.0.0.1:9/\", \"parameters\": {\"p\": ' + deepText + '}}',\n"
        "    function (e) { answers.http = e; });\n"
        "_menuBar._setMenuBar({ title: { text: 't' }, extra: deepObject }, function (e) { answers.menuBar = e; });\n"
        "tavo.returnObj(deepObject);\n"
        "answers.returned = true;\n");
    WorkerRun run(hostile.folder());
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.returned.load(); }, 60000));
    run.join();
    const JSEngine& engine = *run.engine;
    ASSERT_EQ(eval(engine, "answers.returned"), u"true");
    EXPECT_EQ(eval(engine, "answers.cache"), u"false");
    EXPECT_EQ(eval(engine, "answers.hotkey"), u"false");
    EXPECT_TRUE(waitFor([&] { return eval(engine, "answers.http") == u"Invalid request options."; }));
    EXPECT_TRUE(waitFor([&] { return eval(engine, "answers.menuBar") == u"Invalid json data."; }));
    EXPECT_TRUE(healthyStillRuns());
}

TEST_F(ScriptLimitsTest, OnePluginsTimersAreBounded) {
    LogCapture log;
    TempPlugin hostile("var calls = 0; for (var i = 0; i < 10000; i++) setInterval(function () { calls += 1; }, 1);");
    const std::shared_ptr<JSEngine> engine = runPlugin(unservedModules(), kHostile, hostile.folder());
    ASSERT_NE(engine, nullptr);
    drainMain();
    EXPECT_EQ(engine->timerJS()->count(), 64);
    EXPECT_EQ(log.pluginLines(kHostile, QStringLiteral("Too many timers")).size(), 1u);
    QElapsedTimer watched;
    watched.start();
    const int before = eval(*engine, "calls").toInt();
    QTest::qWait(200);
    const int calls = eval(*engine, "calls").toInt() - before;
    // 64 intervals of at least 10 ms call at most 64 * 100 times a second, however long
    // a loaded machine stretched the 200 ms.
    EXPECT_LE(calls, 64 * (watched.elapsed() / 10 + 1));
    EXPECT_TRUE(healthyStillRuns());
}

}  // namespace
