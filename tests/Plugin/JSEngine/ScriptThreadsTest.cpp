// Where plugins' calls run and how their time limits end them: each plugin's calls one at a
// time, in order, off the main thread; stops that native code cannot swallow; promise jobs and
// native work inside a call's limit; and limits that count the plugin's own CPU time.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <QElapsedTimer>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Plugin/JSEngine/ScriptLimits.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Util/HostThreads.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

ScriptLimits::Times callLimit(double seconds) {
    ScriptLimits::Times times;
    times.callSeconds = seconds;
    return times;
}

// Defines a global native function in the plugin's context, on the plugin's thread.
void defineNative(JSEngine& engine, const char* name, JSObjectCallAsFunctionCallback callback) {
    ASSERT_TRUE(engine.callScript([&engine, name, callback] {
        JSContextRef ctx = engine.context();
        const ScriptString text(QString::fromLatin1(name));
        JSObjectSetProperty(ctx, JSContextGetGlobalObject(ctx), text.ref(),
                            JSObjectMakeFunctionWithCallback(ctx, text.ref(), callback), kJSPropertyAttributeNone,
                            nullptr);
    }));
    ASSERT_TRUE(waitForQueuedCalls(engine));
}

bool stoppedWithLine(const LogCapture& log, const JSEngine& engine, const char* line) {
    return engine.stopped() && !log.pluginLines(engine.identifier(), QString::fromLatin1(line)).empty();
}

TEST(ScriptThreadsTest, CallsRunOneAtATimeInTheirOrderOffTheMainThread) {
    TempPlugin plugin("var got = []; tavo.on('query', function (p) { got.push(p); });");
    const std::shared_ptr<JSEngine> engine = runPlugin(unservedModules(), "threads.order", plugin.folder());
    ASSERT_NE(engine, nullptr);
    std::mutex lock;
    std::set<std::thread::id> threads;
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    std::vector<std::vector<int>> seen(4);
    std::vector<std::thread> callers;
    for (int source = 0; source < 4; ++source) {
        callers.emplace_back([&, source] {
            for (int i = 0; i < 200; ++i) {
                engine->callScript([&, source, i] {
                    if (++inside > 1) overlapped = true;
                    {
                        std::lock_guard guard(lock);
                        threads.insert(std::this_thread::get_id());
                        seen[source].push_back(i);
                    }
                    --inside;
                });
            }
        });
    }
    for (int i = 0; i < 50; ++i) engine->fireEvent(QStringLiteral("query"), {i}, QStringLiteral("tavo"));
    for (std::thread& caller : callers) caller.join();
    ASSERT_TRUE(waitForQueuedCalls(*engine));
    std::lock_guard guard(lock);
    EXPECT_FALSE(overlapped) << "one call at a time";
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << "never the main thread";
    for (const std::vector<int>& calls : seen) {
        ASSERT_EQ(calls.size(), 200u);
        EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end())) << "each caller's calls in its order";
    }
    QStringList expected;
    for (int i = 0; i < 50; ++i) expected.append(QString::number(i));
    EXPECT_EQ(eval(*engine, "got.join()"), expected.join(QLatin1Char(',')));
    stopPlugin("threads.order");
}

// A plugin whose call never returns holds up neither another plugin nor the main thread, and
// dropping it ends its call.
TEST(ScriptThreadsTest, AStuckPluginHoldsUpNoOther) {
    const ScopedTimes times(callLimit(600));
    LogCapture log;
    TempPlugin stuck("setTimeout(function () { while (true) {} }, 0);");
    TempPlugin ticking("var ticks = 0; setInterval(function () { ticks += 1; }, 10);");
    const std::shared_ptr<JSEngine> stuckEngine = runPlugin(unservedModules(), "threads.stuck", stuck.folder());
    const std::shared_ptr<JSEngine> tickingEngine = runPlugin(unservedModules(), "threads.ticking", ticking.folder());
    ASSERT_TRUE(stuckEngine && tickingEngine);
    ASSERT_TRUE(waitFor([&] { return stuckEngine->busyElsewhere(); }));
    const int before = eval(*tickingEngine, "ticks").toInt();
    EXPECT_TRUE(waitFor([&] { return eval(*tickingEngine, "ticks").toInt() > before + 5; }));
    EXPECT_TRUE(stuckEngine->busyElsewhere()) << "still in its call";
    stopPlugin("threads.stuck");
    EXPECT_TRUE(waitFor([&] { return !stuckEngine->busyElsewhere(); })) << "a dropped plugin's call is ended";
    EXPECT_TRUE(log.contains(QStringLiteral("Stopped the running script of plugin: threads.stuck")));
    stopPlugin("threads.ticking");
}

std::atomic<int> twiceReturns = 0;

// Runs its argument twice, ignoring what the first run threw, as native argument handling
// that catches into an ignored exception would.
JSValueRef callTwice(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t count, const JSValueRef arguments[],
                     JSValueRef*) {
    JSObjectRef function = count > 0 ? JSValueToObject(ctx, arguments[0], nullptr) : nullptr;
    for (int run = 0; run < 2 && function != nullptr; ++run) {
        JSValueRef ignored = nullptr;
        JSObjectCallAsFunction(ctx, function, nullptr, 0, nullptr, &ignored);
        ++twiceReturns;
    }
    return JSValueMakeUndefined(ctx);
}

// Once a call is to end, every later look of the watchdog ends it again; and promise jobs the
// call left run inside its limit: a storm of them stops the plugin, though its thread runs on
// (the watchdog never looks at a job that short). Each from a timer, as a plugin's calls come.
TEST(ScriptThreadsTest, AnEndedCallStaysEndedAndItsPromiseJobsCount) {
    const ScopedTimes times(callLimit(0.2));
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"a second loop after the ending was caught",
         "setTimeout(function () { callTwice(function () { while (true) {} }); }, 0);"},
        {"a promise storm", "setTimeout(function () { (function f() { Promise.resolve().then(f); })(); }, 0);"},
        {"a promise storm from an event",
         "tavo.on('query', function () { (function f() { Promise.resolve().then(f); })(); });"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        twiceReturns = 0;
        TempPlugin plugin(QStringLiteral("var ready = true;"));
        plugin.write("later.js", QString::fromLatin1(c.script));
        const std::shared_ptr<JSEngine> engine = runPlugin(unservedModules(), "threads.ended", plugin.folder());
        ASSERT_NE(engine, nullptr);
        defineNative(*engine, "callTwice", callTwice);
        eval(*engine, "require('./later.js')");
        engine->fireEvent(QStringLiteral("query"), {}, QStringLiteral("tavo"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return stoppedWithLine(log, *engine, "ran over its time limit"); }, 30000));
        if (QString::fromLatin1(c.name).startsWith(u"a second")) {
            EXPECT_TRUE(waitFor([&] { return !engine->busyElsewhere(); })) << "the call left";
            EXPECT_EQ(twiceReturns, 2) << "both runs ended";
        }
        drainMain();
        EXPECT_EQ(JSPluginCenter::shared().engine("threads.ended"), nullptr);
    }
}

std::atomic<bool> spinning = false;
std::atomic<bool> releaseSpin = false;

// Native work the watchdog cannot end, taking CPU time until the test lets it go.
JSValueRef spin(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    spinning = true;
    while (!releaseSpin) {
    }
    spinning = false;
    return JSValueMakeUndefined(ctx);
}

// A call stuck in native work past its limit stops the plugin while it still runs: it costs
// its own thread only, and the main thread does not wait for it.
TEST(ScriptThreadsTest, NativeWorkPastTheLimitStopsThePluginBeforeTheCallLeaves) {
    const ScopedTimes times(callLimit(0.1));
    LogCapture log;
    releaseSpin = false;
    TempPlugin plugin("var ready = true;");
    const std::shared_ptr<JSEngine> engine = runPlugin(unservedModules(), "threads.native", plugin.folder());
    ASSERT_NE(engine, nullptr);
    defineNative(*engine, "spin", spin);
    eval(*engine, "tavo.on('query', function () { spin(); })");
    engine->fireEvent(QStringLiteral("query"), {}, QStringLiteral("tavo"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return stoppedWithLine(log, *engine, "ran over its time limit") &&
                   JSPluginCenter::shared().engine("threads.native") == nullptr;
        },
        30000));
    EXPECT_TRUE(spinning) << "stopped while its call still runs";
    releaseSpin = true;
    EXPECT_TRUE(waitFor([&] { return !engine->busyElsewhere(); }));
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

int pinnedCpu = 0;

void pinToTheTestsCpu(pthread_t thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(pinnedCpu, &set);
    pthread_setaffinity_np(thread, sizeof(set), &set);
}

JSValueRef pinHere(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    pinToTheTestsCpu(pthread_self());
    return JSValueMakeUndefined(ctx);
}

JSValueRef threadCpu(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    return JSValueMakeNumber(ctx, threadCpuSeconds());
}

// The same call, a third of its limit in CPU time, passes alone and beside eight busy loops on
// its processor, where it waits far longer than its limit for its turns.
TEST(ScriptThreadsTest, WaitingForAProcessorDoesNotCountAgainstTheLimit) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    for (pinnedCpu = 0; pinnedCpu < CPU_SETSIZE && !CPU_ISSET(pinnedCpu, &allowed); ++pinnedCpu) {
    }
    LogCapture log;
    TempPlugin plugin(
        "function burn(n) { var x = 0; for (var i = 0; i < n; i++) x += i % 7; return x; }\n"
        "var calls = 0, used = [], perMillion = 0;\n"
        "tavo.on('query', function () { pinHere(); var t = threadCpu(); burn(rounds); used.push(threadCpu() - t); "
        "calls += 1; });\n");
    const std::shared_ptr<JSEngine> engine = runPlugin(unservedModules(), "threads.cpu", plugin.folder());
    ASSERT_NE(engine, nullptr);
    defineNative(*engine, "pinHere", pinHere);
    defineNative(*engine, "threadCpu", threadCpu);
    // A third of the limit in CPU time, whatever this machine's speed.
    eval(*engine,
         "burn(2e6); var t0 = threadCpu(); burn(2e6); var rounds = Math.round(2e6 * 0.33 / Math.max(threadCpu() - t0, "
         "1e-6));");
    engine->fireEvent(QStringLiteral("query"), {}, QStringLiteral("tavo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(*engine, "calls") == u"1" || engine->stopped(); }, 30000));
    ASSERT_FALSE(engine->stopped()) << "alone";

    std::atomic<bool> busy = true;
    std::vector<std::thread> loops;
    for (int i = 0; i < 8; ++i) {
        loops.emplace_back([&busy] {
            while (busy) {
            }
        });
        pinToTheTestsCpu(loops.back().native_handle());
    }
    QElapsedTimer wall;
    wall.start();
    engine->fireEvent(QStringLiteral("query"), {}, QStringLiteral("tavo"));
    const bool ran = QTest::qWaitFor([&] { return eval(*engine, "calls") == u"2" || engine->stopped(); }, 120000);
    const qint64 wallMs = wall.elapsed();
    busy = false;
    for (std::thread& loop : loops) loop.join();
    ASSERT_TRUE(ran);
    EXPECT_FALSE(engine->stopped()) << "beside eight busy loops";
    EXPECT_TRUE(log.pluginLines("threads.cpu", QStringLiteral("time limit")).empty());
    std::printf("call CPU seconds alone, beside 8 loops: %s; wall of the second %lld ms\n",
                qPrintable(eval(*engine, "used.join(', ')")), static_cast<long long>(wallMs));
    stopPlugin("threads.cpu");
}

}  // namespace

// The end's wait sees a started thread until its work returned and let go of what it held.
TEST(HostThreads, TheEndWaitsForAStartedThreadUntilItsWorkIsDone) {
    using namespace std::chrono;
    std::atomic<bool> release = false;
    auto held = std::make_shared<int>(1);
    const std::weak_ptr<int> watched = held;
    HostThreads::start([&release, held = std::move(held)] {
        while (!release) std::this_thread::sleep_for(milliseconds(1));
    });
    EXPECT_FALSE(HostThreads::waitForAll(steady_clock::now() + milliseconds(20))) << "still running";
    release = true;
    EXPECT_TRUE(HostThreads::waitForAll(steady_clock::now() + seconds(30)));
    EXPECT_TRUE(watched.expired()) << "what the work held went first";
}
