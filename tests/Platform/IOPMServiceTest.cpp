/*
 * Checks the power service against a fake UPower on a private D-Bus daemon and a temporary system
 * root, so the real battery has no influence. Battery questions are answered through callbacks,
 * and the fixture's helpers run the event loop until the answer is there. When UPower is gone, the
 * service falls back to the kernel's power supply files. The last test checks that several bus
 * signals for one change are merged into a single notification.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QTest>

#include "Platform/IOPMService.h"
#include "Util/NotificationCenter.h"
#include "support/BusRoundTrip.h"
#include "support/FakeUPower.h"
#include "support/PrivateBus.h"
#include "support/SystemRoot.h"

namespace {

class IOPMServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip here leaves the test body out, but TearDown still runs and finds empty pointers,
        // which reset accepts.
        if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon";
        // The fake is on the bus before the service is created, so the service meets a running
        // UPower.
        upower = std::make_unique<FakeUPower>(bus.address());
        client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("iopm-client"));
        service = std::make_unique<IOPMService>(notifications, client, root.files());
    }
    void TearDown() override {
        // The service goes first because it works on the client connection that is closed below.
        service.reset();
        upower.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("iopm-client"));
    }

    // The service's answers, once the test's thread has served the bus for them.
    std::optional<QVariantMap> batteryInfo() {
        // The outer optional says whether the callback has run, the inner one whether there is a
        // battery. With a single optional, an answer of no battery would look like no answer and
        // run into the timeout.
        std::optional<std::optional<QVariantMap>> answer;
        service->batteryInfo([&](std::optional<QVariantMap> info) { answer = std::move(info); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(std::nullopt);
    }
    QList<QVariantMap> otherBatteryInfo() {
        std::optional<QList<QVariantMap>> answer;
        service->otherBatteryInfo([&](QList<QVariantMap> devices) { answer = std::move(devices); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(QList<QVariantMap>());
    }

    PrivateBus bus;
    SystemRoot root;
    NotificationCenter notifications;
    std::unique_ptr<FakeUPower> upower;
    // QDBusConnection has no default constructor, so it starts as an unconnected one until SetUp
    // replaces it.
    QDBusConnection client{QString()};
    std::unique_ptr<IOPMService> service;
};

TEST_F(IOPMServiceTest, LaptopBatteryFromTheDisplayDevice) {
    upower->setDisplayDevice(FakeUPower::laptopBattery());
    upower->setOnBattery(true);
    const auto info = batteryInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("Current Capacity").toLongLong(), 80);
    EXPECT_EQ(info->value("Max Capacity").toLongLong(), 100);
    EXPECT_EQ(info->value("Power Source State").toString(), "Battery Power");
    EXPECT_EQ(info->value("Time to Empty").toLongLong(), 120) << "minutes";
    EXPECT_EQ(info->value("Is Charging").toBool(), false);
    // 11.55 W / 11.55 V is 1 A, given as 1000 mA, with a minus sign while the battery drains.
    EXPECT_EQ(info->value("Current").toLongLong(), -1000) << "11.55 W at 11.55 V, discharging";

    upower->setOnBattery(false);
    // Asked again without a new service, so the power source has to be up to date and not kept
    // from the first answer.
    EXPECT_EQ(batteryInfo()->value("Power Source State").toString(), "AC Power");
}

TEST_F(IOPMServiceTest, DesktopHasNoMainBatteryAndPeripheralsAreOtherDevices) {
    upower->setDisplayDevice(FakeUPower::noBattery());
    // Type 1 is line power in UPower. Neither it nor the laptop battery may appear among the other
    // devices, which leaves only the mouse.
    upower->addDevice("line_power_AC", {{"Type", uint(1)}, {"PowerSupply", true}});
    upower->addDevice("mouse_0", FakeUPower::mouse(40));
    upower->addDevice("battery_BAT0", FakeUPower::laptopBattery());
    // The display device decides about the main battery. It reports none, so the battery_BAT0
    // device on the bus does not count.
    EXPECT_FALSE(batteryInfo());

    const QList<QVariantMap> others = otherBatteryInfo();
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others.front().value("Product").toString(), "MX Mouse");
    EXPECT_EQ(others.front().value("DeviceAddress").toString(), "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(others.front().value("BatteryPercent").toLongLong(), 40);
}

TEST_F(IOPMServiceTest, WithoutUPowerTheKernelFilesAnswer) {
    upower.reset();
    // The files are written after the service was created, so they have to be read when the
    // question comes.
    root.write("/sys/class/power_supply/BAT0/type", "Battery\n").write("/sys/class/power_supply/BAT0/capacity", "33\n");
    const auto info = batteryInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("Current Capacity").toLongLong(), 33);
    EXPECT_TRUE(otherBatteryInfo().isEmpty());
}

TEST_F(IOPMServiceTest, OneChangeGivesOneNotice) {
    upower->setDisplayDevice(FakeUPower::laptopBattery());
    int notices = 0;
    const auto token = notifications.addObserver(QLatin1String(IOPMService::kPowerSourceChanged),
                                                 [&](const Notification&) { ++notices; });
    service->registerForPowerChange();
    // The second registration is deliberate: it must not double the notices.
    service->registerForPowerChange();
    // The round trip makes sure the bus daemon has handled the subscriptions. Signals sent before
    // that would never reach the client.
    ASSERT_TRUE(busRoundTrip(client)) << "the match rules are in place";

    // Two signals from two objects follow, one from the display device and one from UPower itself,
    // as when a charger is plugged in.
    upower->changeDisplayDevice({{"State", uint(1)}});
    upower->setOnBattery(false);
    upower->emitPropertiesChanged("/org/freedesktop/UPower", "org.freedesktop.UPower", {{"OnBattery", false}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices >= 1; }, 5000));
    // The wait above ends at the first notice, so this extra time gives an unwanted second one the
    // chance to arrive.
    QTest::qWait(300);
    EXPECT_EQ(notices, 1) << "both signals of one change, and a second registration, give one notice";
    notifications.removeObserver(token);
}

}  // namespace
