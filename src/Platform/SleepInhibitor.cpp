#include "Platform/SleepInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "Util/Log.h"

SleepInhibitor::SleepInhibitor(QDBusConnection bus) : bus_(std::move(bus)) {}

void SleepInhibitor::take() {
    wanted_ = true;
    if (isHeld() || asking_ || !bus_.isConnected()) return;
    QDBusMessage inhibit = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("sleep") << QStringLiteral("Tavo")
            << QStringLiteral("Plugins are told before the machine sleeps.") << QStringLiteral("delay");
    asking_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(inhibit, 1000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        asking_ = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
        if (reply.isError()) {
            // Without logind (a container, another init system) sleep simply does not wait.
            logDebug(QStringLiteral("No sleep delay: ") + reply.error().message());
            return;
        }
        // Released while the answer was on its way: the descriptor closes with the reply.
        if (!wanted_) return;
        lock_ = reply.value();
        emit taken();
    });
}

void SleepInhibitor::release() {
    wanted_ = false;
    // Closing the descriptor is what tells logind the lock is gone.
    lock_ = QDBusUnixFileDescriptor();
}
