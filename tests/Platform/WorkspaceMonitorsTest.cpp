/*
 * Tests SleepInhibitor and VolumeMonitor against fake logind and UDisks services on a private bus.
 * In both tests the object under test lives in an inner block, so it is gone before its named
 * connection is closed.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "Platform/SleepInhibitor.h"
#include "Platform/VolumeMonitor.h"
#include "support/BusRoundTrip.h"
#include "support/FakeLogind.h"
#include "support/FakeUDisks.h"
#include "support/PrivateBus.h"

namespace {

TEST(SleepInhibitor, TakesAndReleasesTheDelayLock) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    FakeLogind logind(bus.address());
    const QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("inhibitor"));
    {
        SleepInhibitor inhibitor(client);
        QSignalSpy taken(&inhibitor, &SleepInhibitor::taken);
        inhibitor.take();
        // Comes before the first request has been answered, so a request still under way must keep
        // a second one from being sent.
        inhibitor.take();
        ASSERT_TRUE(taken.wait(5000));
        EXPECT_TRUE(inhibitor.isHeld());
        EXPECT_EQ(logind.locksTaken(), 1) << "asked once";
        EXPECT_EQ(logind.heldLocks(), 1);

        inhibitor.release();
        // The inhibitor counts as released at once, while logind learns of it a little later and
        // has to be waited for.
        EXPECT_FALSE(inhibitor.isHeld());
        EXPECT_TRUE(QTest::qWaitFor([&] { return logind.heldLocks() == 0; }, 5000));

        inhibitor.take();
        ASSERT_TRUE(taken.wait(5000));
        EXPECT_EQ(logind.heldLocks(), 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return logind.heldLocks() == 0; }, 5000)) << "gone with its owner";
    QDBusConnection::disconnectFromBus(QStringLiteral("inhibitor"));
}

TEST(VolumeMonitor, MountUnmountAndRelabel) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    FakeUDisks udisks(bus.address());
    udisks.mount("/media/user/USB");  // before the monitor starts: known, not announced
    const QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("volumes"));
    {
        VolumeMonitor monitor(client);
        QSignalSpy mounted(&monitor, &VolumeMonitor::didMount);
        QSignalSpy unmounted(&monitor, &VolumeMonitor::didUnmount);
        QSignalSpy renamed(&monitor, &VolumeMonitor::didRename);
        // The monitor's own listing was asked for earlier on this connection, so an answer to this
        // later call means the listing has arrived. Without the wait, the relabelling could come
        // before the monitor knows the volume's old name.
        ASSERT_TRUE(answeredAfterEarlierCalls(client, FakeUDisks::managedObjectsCall())) << "the known volumes arrived";

        udisks.relabel("Photos");
        ASSERT_TRUE(renamed.wait(5000));
        // The arguments are the mount path, the new name and the name before it.
        EXPECT_EQ(renamed.front(), (QVariantList{"/media/user/USB", "Photos", "USB"}));

        udisks.unmount();
        ASSERT_TRUE(unmounted.wait(5000));
        EXPECT_EQ(unmounted.front().front().toString(), "/media/user/USB");

        udisks.mount("/media/user/Photos");
        ASSERT_TRUE(mounted.wait(5000));
        EXPECT_EQ(mounted.front().front().toString(), "/media/user/Photos");
        // The totals cover the whole test: the volume mounted before the start was not announced,
        // and the second mount did not count as a rename.
        EXPECT_EQ(mounted.size(), 1);
        EXPECT_EQ(renamed.size(), 1);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("volumes"));
}

}  // namespace
