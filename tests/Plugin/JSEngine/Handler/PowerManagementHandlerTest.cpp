#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Platform/IOPMService.h"
#include "Plugin/JSEngine/Handler/PowerManagementHandler.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/BusRoundTrip.h"
#include "support/FakeUPower.h"
#include "support/PrivateBus.h"
#include "support/SystemRoot.h"

using namespace scripttest;

namespace {

const QString kPlugin = QStringLiteral("test.pm");
// answer keeps the full argument list of each callback: answers[i][0] is the error and
// answers[i][1] the JSON text. For putDisplayToSleep the single argument is the result itself.
const QString kScript = QStringLiteral(R"(
var pm = require('pm');
var answers = [];
var changes = { first: 0, second: 0 };
function answer() { answers.push(Array.prototype.slice.call(arguments)); }
)");

// Scripts run on a thread of their own; the stand-in UPower answers on the test's thread.
class PowerManagementHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon";
        upower = std::make_unique<FakeUPower>(bus.address());
        // No X server is at the display: nothing can be switched.
        power = std::make_shared<IOPMService>(notifications, QDBusConnection::connectToBus(bus.address(), "pm-client"),
                                              root.files(), ":998");
        // Both getters hand out this fixture's objects by reference, so the engine must have ended
        // before power is reset.
        engine = runPlugin(modulesWith({.notificationCenter = [this]() -> NotificationCenter& { return notifications; },
                                        .power = [this]() -> IOPMService& { return *power; }}),
                           kPlugin, plugin.folder());
        ASSERT_TRUE(engine);
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when there is no engine to stop.
        if (engine) {
            EXPECT_TRUE(stopPluginAndAwaitItsEnd(engine));
        }
        power.reset();
        upower.reset();
        // The named connection is dropped last, after the service that was built on it.
        QDBusConnection::disconnectFromBus("pm-client");
    }

    QString run(const QString& expression) const {
        return offMainThread([&] { return eval(*engine, expression); });
    }
    QJsonDocument answerJson(int index) const {
        return QJsonDocument::fromJson(run(QStringLiteral("answers[%1][1]").arg(index)).toUtf8());
    }
    // Waits until the script holds `count` answers.
    bool answered(int count) const {
        return QTest::qWaitFor([&] { return run("answers.length") == QString::number(count); }, 5000);
    }

    // Members are destroyed in reverse order, so the bus, the file root and the notification
    // center outlast the objects built on them.
    PrivateBus bus;
    SystemRoot root;
    NotificationCenter notifications;
    std::unique_ptr<FakeUPower> upower;
    std::shared_ptr<IOPMService> power;
    TempPlugin plugin{kScript};
    std::shared_ptr<JSEngine> engine;
};

TEST_F(PowerManagementHandlerTest, LaptopAndDesktopBatteryInfo) {
    upower->setDisplayDevice(FakeUPower::laptopBattery());
    upower->setOnBattery(true);
    run("pm.batteryInfo(answer)");
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(run("answers[0][0]"), "null");
    const QJsonObject laptop = answerJson(0).object();
    EXPECT_EQ(laptop["Current Capacity"].toInt(), 80);
    EXPECT_EQ(laptop["Power Source State"].toString(), "Battery Power");
    EXPECT_EQ(laptop["Time to Empty"].toInt(), 120);

    upower->setDisplayDevice(FakeUPower::noBattery());
    run("pm.batteryInfo(answer)");
    ASSERT_TRUE(answered(2));
    const QJsonObject desktop = answerJson(1).object();
    EXPECT_EQ(desktop.size(), 15) << "every key, at its default";
    // The fallbacks -1, "x" and true differ from the expected values, so a missing or mistyped key
    // fails instead of passing as a default.
    EXPECT_EQ(desktop["Current Capacity"].toInt(-1), 0);
    EXPECT_EQ(desktop["Power Source State"].toString("x"), "");
    EXPECT_EQ(desktop["Is Charging"].toBool(true), false);

    run("pm.advancedBatteryInfo(answer)");
    // Read without waiting: this answer has arrived by the time run returns.
    EXPECT_EQ(run("answers[2][1]"), "{}") << "no battery in the kernel's files";
}

TEST_F(PowerManagementHandlerTest, OtherDevicesAndHeadsets) {
    run("pm.otherBatteryInfo(answer)");
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(answerJson(0).array(), QJsonArray());
    // Text that fails to parse would also read as an empty array, so the newline shows that a
    // real, indented document came back.
    EXPECT_TRUE(run("answers[0][1]").contains('\n')) << "indented";

    upower->addDevice("mouse_0", FakeUPower::mouse(40));
    run("pm.otherBatteryInfo(answer)");
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(
        answerJson(1).array(),
        (QJsonArray{QJsonObject{
            {"name", "MX Mouse"}, {"productID", ""}, {"deviceAddress", "AA:BB:CC:DD:EE:FF"}, {"batteryPercent", 40}}}));

    run("pm.airPodsBatteryInfo(answer)");
    ASSERT_TRUE(answered(3));
    EXPECT_EQ(answerJson(2).array(), QJsonArray());
}

TEST_F(PowerManagementHandlerTest, OnlyTheLatestWatchHearsChangesUntilUnwatched) {
    upower->setDisplayDevice(FakeUPower::laptopBattery());
    const auto changes = [&] { return run("changes.first + ',' + changes.second"); };
    // The second watch replaces the first. Its callback counts a call only if the error argument
    // is null, so the count checks the argument too.
    run("pm.watchPowerChange(function () { changes.first++; });"
        "pm.watchPowerChange(function (e) { if (e === null) changes.second++; })");
    drainMain();
    // A signal sent before the daemon knows the match rule would not be delivered, so the round
    // trip must finish before the first change.
    ASSERT_TRUE(busRoundTrip(QDBusConnection(QStringLiteral("pm-client")))) << "the match rules are in place";

    upower->changeDisplayDevice({{"State", uint(1)}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes() == "0,1"; }, 5000)) << changes().toStdString();
    // The wait leaves time for a late duplicate, which would turn "0,1" into "0,2", or for a call
    // to the replaced watch.
    QTest::qWait(300);
    EXPECT_EQ(changes(), "0,1") << "one change, one call";

    run("pm.unwatchPowerChange()");
    drainMain();
    upower->changeDisplayDevice({{"State", uint(2)}});
    QTest::qWait(400);
    EXPECT_EQ(changes(), "0,1");

    run("pm.watchPowerChange(function () { changes.first++; })");
    drainMain();
    // State was last set to 2, so going back to 1 is a real change. The new watch raises first
    // from 0 to 1, giving "1,1".
    upower->changeDisplayDevice({{"State", uint(1)}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes() == "1,1"; }, 5000)) << changes().toStdString();
}

// A timer or an event runs the script on the main thread: asking a UPower that
// is slow to answer must leave that thread free, and the answer comes later
// (from the kernel's files once the client stops waiting for UPower). The stand-in
// answers on the main thread too, so it sees the question only once that thread
// is free; a call that waited for UPower would have its answer by then.
TEST_F(PowerManagementHandlerTest, ASlowUPowerDoesNotHoldTheMainThread) {
    root.write("/sys/class/power_supply/BAT0/type", "Battery\n").write("/sys/class/power_supply/BAT0/capacity", "33\n");
    upower->setDisplayDevice(FakeUPower::laptopBattery());
    upower->addDevice("mouse_0", FakeUPower::mouse(40));
    // The delay is longer than the client waits but shorter than the 5 seconds answered() allows,
    // so the fallback answer still arrives in time.
    upower->delayAnswers(std::chrono::seconds(3));
    struct Case {
        const char* call;
        const char* answerRead;
        const char* expected;
    };
    // The mouse is on the bus, yet the second case expects 0 devices, because its question also
    // goes unanswered in time.
    const Case cases[] = {
        {"pm.batteryInfo(answer)", "JSON.parse(answers[0][1])['Current Capacity']", "33"},
        {"pm.otherBatteryInfo(answer)", "JSON.parse(answers[0][1]).length", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        run("answers = []");
        // The counter keeps growing across cases, so each case compares with its own starting
        // value.
        const int taken = upower->callsTaken();
        // Evaluated directly and not through run, because the call has to start on the main
        // thread.
        EXPECT_EQ(eval(*engine, c.call), "undefined");
        ASSERT_TRUE(QTest::qWaitFor([&] { return upower->callsTaken() > taken; }, 5000));
        EXPECT_EQ(eval(*engine, "answers.length"), "0") << "the main thread runs while UPower holds the question";
        ASSERT_TRUE(answered(1));
        EXPECT_EQ(run(c.answerRead), c.expected);
    }
}

TEST_F(PowerManagementHandlerTest, DisplaySleepAnswersWhetherItSwitched) {
    run("pm.putDisplayToSleep(true, answer)");
    // Nothing listens at display :998, so the switch fails and the callback gets the single
    // argument false.
    EXPECT_EQ(run("JSON.stringify(answers[0])"), "[false]");
}

}  // namespace
