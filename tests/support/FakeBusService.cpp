/*
 * Plays a D-Bus service on a connection of its own: calls at or below the root path go to
 * `handle`, and its answer is sent back at once or after `delay_`, while signals leave on the same
 * connection.
 */
#include "support/FakeBusService.h"

#include <QTimer>
#include <QUuid>

FakeBusService::FakeBusService(const QString& address, const QString& service, const QString& rootPath)
    : connectionName_(QUuid::createUuid().toString()), bus_(QDBusConnection::connectToBus(address, connectionName_)) {
    // The object comes before the name, so a client that sees the name appear already finds
    // something to call.
    bus_.registerVirtualObject(rootPath, this, QDBusConnection::SubPath);
    bus_.registerService(service);
}

FakeBusService::~FakeBusService() {
    bus_.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool FakeBusService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    ++taken_;
    // An empty optional, unlike an empty argument list, means that the method is unknown and
    // becomes an error reply.
    const auto arguments = handle(message);
    const QDBusMessage reply = arguments ? message.createReply(*arguments)
                                         : message.createErrorReply(QDBusError::UnknownMethod, message.member());
    if (delay_.count() == 0) {
        connection.send(reply);
    } else {
        // With `this` as context the pending reply is dropped if the service is destroyed first.
        QTimer::singleShot(delay_, this, [connection, reply] { connection.send(reply); });
    }
    // Claims the call even while its reply is still waiting; returning false would let Qt answer
    // with an error itself.
    return true;
}

void FakeBusService::emitSignal(const QString& path, const QString& interface, const QString& name,
                                const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    bus_.send(signal);
}

void FakeBusService::emitPropertiesChanged(const QString& path, const QString& interface, const QVariantMap& changed) {
    emitSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
               {interface, changed, QStringList()});
}
