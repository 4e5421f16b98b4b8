/*
 * Follows whether the status-notifier watcher's name has an owner, with one shared object for each
 * bus address. The constructor subscribes to owner changes and then asks for the current state,
 * which is not signalled but read with isPresent(). Later changes arrive through the service
 * watcher and go out as signals.
 */
#include "Platform/StatusNotifierWatcherPresence.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QHash>

#include "Platform/StatusNotifierTypes.h"
#include "Util/Log.h"

std::shared_ptr<StatusNotifierWatcherPresence> StatusNotifierWatcherPresence::on(const QString& busAddress) {
    // Weak pointers keep the map from holding a presence alive. Once the last holder lets go,
    // lock() gives null and the next call replaces the entry.
    static QHash<QString, std::weak_ptr<StatusNotifierWatcherPresence>> followed;
    std::shared_ptr<StatusNotifierWatcherPresence> presence = followed.value(busAddress).lock();
    if (!presence) {
        presence = std::make_shared<StatusNotifierWatcherPresence>(busAddress);
        followed.insert(busAddress, presence);
    }
    return presence;
}

StatusNotifierWatcherPresence::StatusNotifierWatcherPresence(const QString& busAddress) {
    // The address is part of the connection's name because connectToBus() returns an existing
    // connection when the name is already in use.
    const QDBusConnection connection =
        busAddress.isEmpty()
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(busAddress, QStringLiteral("tavo-status-watcher ") + busAddress);
    if (connection.isConnected() && connection.interface()) {
        auto* watcher =
            new QDBusServiceWatcher(sni::kWatcherService, connection, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& owner) {
                    // The state is set first, so receivers of watcherStarted() find isPresent()
                    // true. When the name passes straight from one owner to another, setPresent()
                    // changes nothing and only watcherStarted() is emitted.
                    setPresent(!owner.isEmpty());
                    if (!owner.isEmpty()) emit watcherStarted();
                });
        // Asked once the watching has begun, so that no change in between is missed.
        present_ = connection.interface()->isServiceRegistered(sni::kWatcherService).value();
    }
    // Also reached when the bus could not be connected, as present_ then keeps its initial false.
    if (!present_) logInfo(QStringLiteral("No status-notifier watcher on the bus; status items use tray icons"));
}

void StatusNotifierWatcherPresence::setPresent(bool present) {
    if (present == present_) return;
    present_ = present;
    logInfo(present ? QStringLiteral("A status-notifier watcher came onto the bus; status items move to the panel")
                    : QStringLiteral("The status-notifier watcher left the bus; status items use tray icons"));
    emit presenceChanged(present);
}
