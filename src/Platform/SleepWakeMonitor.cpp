/*
 * Subscribes to logind's sleep announcements at construction; a single slot then receives them,
 * and its flag picks the signal to emit.
 */
#include "Platform/SleepWakeMonitor.h"

#include "Util/Log.h"

SleepWakeMonitor::SleepWakeMonitor(QDBusConnection bus) {
    // The slot is looked up at run time by its text signature: renaming it or changing its
    // parameter still compiles, but nothing arrives.
    const bool connected =
        bus.isConnected() &&
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(prepareForSleep(bool)));
    if (!connected) logDebug(QStringLiteral("No wake notifications: the system bus is not available."));
}

void SleepWakeMonitor::prepareForSleep(bool sleeping) {
    if (sleeping) {
        logInfo(QStringLiteral("The system is going to sleep."));
        emit willSleep();
        return;
    }
    logInfo(QStringLiteral("The system woke up."));
    emit didWake();
}
