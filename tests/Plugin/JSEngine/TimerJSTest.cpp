/*
 * Runs small scripts that set timers and checks which callbacks fired, how often, and how many
 * timers remain. The fixture puts a `fired` array ahead of the script; callbacks push into it, and
 * tests read it back by evaluating an expression on the engine. Timers fire on their own schedule,
 * so where a callback must come first the tests poll for its effect with waitFor.
 */
#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Plugin/JSEngine/TimerJS.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

class TimerJSTest : public ::testing::Test {
  protected:
    std::shared_ptr<JSEngine> start(const QString& script) {
        plugin_.write("index.js", "var fired = [];\n" + script);
        return runPlugin(unservedModules(), kPlugin, plugin_.folder());
    }
    // Also runs after a test that stopped the plugin itself, so a second stop has to be harmless.
    void TearDown() override { stopPlugin(kPlugin); }

    static QString fired(const JSEngine& engine) { return eval(engine, "fired.join(',')"); }

    static constexpr const char* kPlugin = "timers.plugin";
    TempPlugin plugin_;
};

TEST_F(TimerJSTest, TimeoutsFireOnceAndClearedOnesNever) {
    auto engine = start(R"(
        setTimeout(function () { fired.push('a'); }, 0);
        clearTimeout(setTimeout(function () { fired.push('cleared'); }, 0));
        timerJS.clearInterval(setTimeout(function () { fired.push('cleared-as-interval'); }, 0));
        setTimeout(function (arg) { fired.push('args:' + arguments.length); }, 1, 'ignored');
        var ticks = 0;
        var interval = setInterval(function () {
            ticks += 1;
            if (ticks === 3) timerJS.clearInterval(interval);
        }, 1);
    )");
    // `args:0` shows that the extra argument given to setTimeout does not reach the callback.
    ASSERT_TRUE(waitFor([&] { return eval(*engine, "ticks") == "3" && fired(*engine) == "a,args:0"; }));
    // A cleared timeout or a fourth tick would be due well within this pause, so the repeated
    // checks would show it.
    QTest::qWait(20);
    EXPECT_EQ(eval(*engine, "ticks"), "3");
    EXPECT_EQ(fired(*engine), "a,args:0");
}

TEST_F(TimerJSTest, WakingFiresEveryPendingTimerOnce) {
    auto engine = start(R"(
        setTimeout(function () { fired.push('early'); }, 0);
        setTimeout(function () { fired.push('late'); }, 600000);
        setInterval(function () { fired.push('repeat'); }, 600000);
    )");
    ASSERT_TRUE(waitFor([&] { return fired(*engine) == "early"; }));
    // Both remaining timers are ten minutes away, so only the wake can fire them here. The timeout
    // is then used up, while the interval stays and fires again on the second wake. Sorting keeps
    // the check free of the firing order.
    JSPluginCenter::shared().fireTimersAfterWake();
    EXPECT_EQ(eval(*engine, "fired.slice().sort().join(',')"), "early,late,repeat");
    JSPluginCenter::shared().fireTimersAfterWake();
    EXPECT_EQ(eval(*engine, "fired.slice().sort().join(',')"), "early,late,repeat,repeat");
    EXPECT_EQ(engine->timerJS()->count(), 1) << "only the interval is left";
}

// A script that keeps setting timeouts must not keep every callback it passed. (Counted
// without evaluating anything between the readings: each evaluation keeps a value of its own.)
TEST_F(TimerJSTest, FiredTimeoutsLetGoOfTheirCallbacks) {
    LogCapture log;
    auto engine = start(R"(
        setInterval(function () {}, 600000);
        setTimeout(function () {}, 600000);
        tavo.on('batch', function () {
            for (var i = 0; i < 50; ++i) {
                setTimeout(function () {
                    fired.push(1);
                    if (fired.length === 50) console.info('all fired');
                }, 0);
            }
            clearTimeout(setTimeout(function () { console.info('cleared one fired'); }, 0));
        });
    )");
    drainMain();
    // What the plugin's thread still lets go of after its start is let go first.
    ASSERT_TRUE(waitForQueuedCalls(*engine));
    // This baseline already covers the interval, the waiting timeout and the `batch` handler, so
    // after the fifty callbacks fired the count must come back to exactly this.
    const int kept = protectedValueCount(*engine);
    engine->fireEvent(QStringLiteral("batch"), {}, QStringLiteral("tavo"));
    ASSERT_TRUE(waitFor([&] { return !log.pluginLines(kPlugin, "all fired").empty(); }));
    drainMain();
    EXPECT_EQ(engine->timerJS()->count(), 2) << "the interval and the timeout still waiting";
    // The fired callbacks are let go on the plugin's thread, after the call that fired them.
    EXPECT_TRUE(waitFor([&] { return protectedValueCount(*engine) == kept; })) << protectedValueCount(*engine);
    EXPECT_TRUE(log.pluginLines(kPlugin, "cleared one fired").empty());
}

TEST_F(TimerJSTest, ThrowingCallbacksAreReportedAndKeepTheirSchedule) {
    LogCapture log;
    auto engine = start("var n = 0; setInterval(function () { n += 1; throw new Error('tick failed'); }, 1);");
    // A second tick can only come if the interval outlived the exception of the first.
    ASSERT_TRUE(waitFor([&] { return eval(*engine, "n").toInt() >= 2; }));
    EXPECT_FALSE(log.pluginLines(kPlugin, "tick failed").empty());
}

TEST_F(TimerJSTest, TeardownStopsEveryTimer) {
    auto engine = start("setInterval(function () {}, 1); setTimeout(function () {}, 600000);");
    // This reference keeps the timers object alive, so its count can still be read after the
    // engine is gone.
    const std::shared_ptr<TimerJS> timers = engine->timerJS();
    drainMain();
    EXPECT_EQ(timers->count(), 2);
    // The test's own reference must go, or it would keep the engine alive past the stop.
    engine.reset();
    stopPlugin(kPlugin);
    // The engine is torn down on the plugin's thread once its queued calls ran.
    EXPECT_TRUE(waitFor([&] { return timers->count() == 0; })) << timers->count();
}

}  // namespace
