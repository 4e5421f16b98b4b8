/*
 * Sends a fake logind's sleep and wake announcements over a private bus and checks that
 * SleepWakeMonitor turns them into exactly one willSleep and one didWake.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include "Platform/SleepWakeMonitor.h"
#include "support/FakeLogind.h"
#include "support/PrivateBus.h"

namespace {

TEST(SleepWakeMonitor, ReportsGoingToSleepAndWakingUp) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    FakeLogind logind(bus.address());
    const QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("monitor"));
    SleepWakeMonitor monitor(connection);
    QSignalSpy woke(&monitor, &SleepWakeMonitor::didWake);
    QSignalSpy sleeping(&monitor, &SleepWakeMonitor::willSleep);

    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return woke.count() >= 1; }, 5000));
    // The wait above ends at the first didWake, so a second one could still be on its way. These
    // 100 ms give it time to arrive and spoil the exact counts below.
    QTest::qWait(100);
    EXPECT_EQ(woke.count(), 1);
    EXPECT_EQ(sleeping.count(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("monitor"));
}

}  // namespace
