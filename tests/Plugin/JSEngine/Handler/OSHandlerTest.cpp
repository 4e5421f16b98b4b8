/*
 * Runs a script that requires 'os' against made-up /proc files and an appearance object owned by
 * the fixture, so that every figure it reports can be worked out from what a test wrote. The
 * script stores each callback's arguments in `answers` and each event in `events`. CPU and network
 * usage are differences between two readings: a test makes the request, rewrites the files before
 * the interval ends, and then waits for the answer. Memory statistics and most failures are
 * answered at once.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Plugin/JSEngine/Handler/OSHandler.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/AppAppearance.h"
#include "support/LogCapture.h"
#include "support/SystemRoot.h"
#include "support/TimerWaits.h"

using namespace scripttest;

namespace {

const QString kPlugin = QStringLiteral("test.os");

// The plugin keeps every callback's arguments in `answers`, and every os event in `events`.
const QString kScript = QStringLiteral(R"(
var os = require('os');
var answers = [];
var events = [];
function answer() { answers.push(Array.prototype.slice.call(arguments)); }
['interfaceThemeChange', 'workspaceWillSleep', 'workspaceDidWake', 'didMountVolume', 'didUnmountVolume',
 'didRenameVolume'].forEach(function (name) {
    os.on(name, function () { events.push([name].concat(Array.prototype.slice.call(arguments))); });
});
)");

class OSHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root.write("/proc/stat", procStat({{0, 100, 0, 50, 1000}, {1, 200, 10, 20, 900}}))
            .write("/proc/meminfo", "MemTotal: 2000000 kB\nAnonPages: 16000 kB\nMemAvailable: 1000000 kB\n")
            .write("/proc/net/dev", procNetDev({{"lo", 1, 1}, {"eth0", 1000, 500}}))
            .write("/proc/net/route", procNetRoute({{"eth0", "00000000", "0003", "100", "00000000"}}));
        // The module gets these services instead of the machine's own. One of them refers to the
        // fixture's `appearance`, so the engine has to end before the fixture does; TearDown waits
        // for that.
        engine = runPlugin(modulesWith({.appearance = [this]() -> AppAppearance& { return appearance; },
                                        .systemFiles = [files = root.files()] { return files; }}),
                           kPlugin, plugin.folder());
        ASSERT_TRUE(engine);
    }
    void TearDown() override {
        // There is no engine when SetUp failed or when a test has already let go of it and stopped
        // the plugin itself.
        if (engine) {
            EXPECT_TRUE(stopPluginAndAwaitItsEnd(engine));
        }
    }

    QString run(const QString& expression) const { return eval(*engine, expression); }
    int answerCount() const { return run("answers.length").toInt(); }
    // The wait keeps the event loop running, without which the interval timers could not fire; it
    // gives up after five seconds.
    bool waitForAnswers(int count) const {
        return QTest::qWaitFor([&] { return answerCount() >= count; }, 5000);
    }
    // A callback's first argument is the error and its second the report as JSON text. Text that
    // is not a JSON object gives an empty object.
    QJsonObject answerJson(int index) const {
        return QJsonDocument::fromJson(run(QStringLiteral("answers[%1][1]").arg(index)).toUtf8()).object();
    }

    SystemRoot root;
    AppAppearance appearance;
    TempPlugin plugin{kScript};
    std::shared_ptr<JSEngine> engine;
};

TEST_F(OSHandlerTest, CPUUsageIsTheTicksBetweenNowAndAfterTheInterval) {
    run("os.cpuUsage(0, answer)");
    // Written after the request took its first reading and before the event loop runs again, so
    // the timer finds these numbers at the second one.
    root.write("/proc/stat", procStat({{0, 150, 0, 60, 1100}, {1, 260, 10, 25, 950}}));
    EXPECT_EQ(answerCount(), 0) << "the second reading waits for the interval";
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(run("answers[0][0]"), "null");
    EXPECT_FALSE(run("answers[0][1]").contains('\n')) << "compact JSON";
    const QJsonObject usage = answerJson(0);
    ASSERT_EQ(usage["cpus"].toArray().size(), 2);
    // The sum over both CPUs: 150 - 100 and 260 - 200 give 50 + 60. Numbers that did not change
    // between the readings add nothing to the total below.
    EXPECT_EQ(usage["overAll"].toObject()["user"].toInt(), 110);
    EXPECT_EQ(usage["overAll"].toObject()["total"].toInt(), (50 + 10 + 100) + (60 + 5 + 50));
    EXPECT_EQ(usage["cpus"].toArray()[1].toObject()["idle"].toInt(), 50);
}

TEST_F(OSHandlerTest, FailuresAreAnsweredWithTheirMessage) {
    root.remove("/proc/stat");
    run("os.cpuUsage(1, answer)");
    EXPECT_EQ(run("answers[0].join('|')"), "Failed to get cpu usage info.") << "at once, before any interval";

    root.remove("/proc/meminfo");
    run("os.memoryStats(answer)");
    EXPECT_EQ(run("answers[1].join('|')"), "Failed to get memory stats.");

    run("os.setInterfaceThemeToDark(true, answer)");
    EXPECT_TRUE(run("answers[2][0]").startsWith("Failed to execute apple script: "));
    // A failure hands over the message alone, with no second argument.
    EXPECT_EQ(run("answers[2].length"), "1");

    EXPECT_EQ(run("os.cpuUsage(1); os.memoryStats(); 'no callback'"), "no callback");
}

TEST_F(OSHandlerTest, MemoryStatsAnswerAtOnceInIndentedJSON) {
    run("os.memoryStats(answer)");
    ASSERT_EQ(answerCount(), 1);
    EXPECT_TRUE(run("answers[0][1]").contains('\n'));
    const QJsonObject report = answerJson(0);
    // AnonPages is 16000 kB, and 16000 / 1024 = 15.625, shown with one decimal.
    EXPECT_EQ(report["app_memory_string"].toString(), "15.6 MB");
    EXPECT_EQ(report["available"].toDouble(), 1000000.0 * 1024);
    EXPECT_FALSE(report.contains("page_size"));
}

TEST_F(OSHandlerTest, NetStatReportsThePrimaryInterfaceChosenAtTheRequest) {
    LogCapture log;
    run("os.netStat(-5, answer)");
    root.write("/proc/net/dev", procNetDev({{"lo", 9, 9}, {"eth0", 4000, 700}}));
    // The default route moves to wlan0 before the second reading, yet the answer is still about
    // eth0: 4000 - 1000 = 3000 bytes in and 700 - 500 = 200 out. An interface looked up at the end
    // would not even be in the device table.
    root.write("/proc/net/route", procNetRoute({{"wlan0", "00000000", "0003", "1", "00000000"}}));
    ASSERT_TRUE(waitForAnswers(1));
    const QJsonObject report = answerJson(0);
    EXPECT_EQ(report["deltain"].toInt(), 3000);
    EXPECT_EQ(report["deltaout"].toInt(), 200);
    // The peak equals all the bytes received, so the interval of -5 was counted as one second.
    EXPECT_EQ(report["peak"].toInt(), 3000) << "one second";
    EXPECT_EQ(report["totalin_string"].toString(), "4 KB");
    EXPECT_TRUE(log.messages().contains("self: OSHandler(" + kPlugin + ")"));

    root.write("/proc/net/route", procNetRoute({}));
    run("os.netStat(1, answer)");
    EXPECT_EQ(answerCount(), 1) << "even a failure waits for the interval";
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(run("answers[1].join('|')"), "Can't get primary interface info.");
}

TEST_F(OSHandlerTest, NothingIsCalledOnceThePluginHasGone) {
    run("os.cpuUsage(1, answer); os.netStat(1, answer)");
    const std::weak_ptr<JSEngine> gone = engine;
    // The test's own reference has to go, or the weak pointer below could not expire. It also
    // makes TearDown skip its wait.
    engine.reset();
    stopPlugin(kPlugin);
    // The plugin's thread lets go of the engine once its queued calls ran.
    EXPECT_TRUE(waitFor([&] { return gone.expired(); }));
    ASSERT_TRUE(passTimersDueWithin(1000)) << "the timers fire into nothing";
}

TEST_F(OSHandlerTest, AppearanceChangesAfterTheFirstValueAreEvents) {
    EXPECT_EQ(run("os.interfaceThemeIsDark()"), "false");
    EXPECT_EQ(run("events.length"), "0") << "the state at the start is no change";
    appearance.isDarkMode.accept(true);
    EXPECT_EQ(run("os.interfaceThemeIsDark()"), "true");
    EXPECT_EQ(run("JSON.stringify(events)"), R"([["interfaceThemeChange"]])");
}

}  // namespace
