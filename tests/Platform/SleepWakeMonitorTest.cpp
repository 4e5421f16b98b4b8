#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include "Platform/SleepWakeMonitor.h"
#include "support/PrivateBus.h"

namespace {

// Stands in for logind on a private bus: owns its name and sends PrepareForSleep.
class FakeLogind {
public:
    explicit FakeLogind(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("fake-logind"))) {
        bus_.registerService(QStringLiteral("org.freedesktop.login1"));
    }
    ~FakeLogind() { QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind")); }

    void prepareForSleep(bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        bus_.send(signal);
    }

private:
    QDBusConnection bus_;
};

TEST(SleepWakeMonitor, ReportsOnlyTheWakeUp) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    FakeLogind logind(bus.address());
    const QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("monitor"));
    SleepWakeMonitor monitor(connection);
    QSignalSpy woke(&monitor, &SleepWakeMonitor::didWake);

    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return woke.count() >= 1; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(woke.count(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("monitor"));
}

}  // namespace
