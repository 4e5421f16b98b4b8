/*
 * Subscribes to the Update signal and stores each well-formed message as a pair in `updates`.
 */
#include "support/LauncherEntryListener.h"

#include <QDBusArgument>

#include "Platform/LauncherEntry.h"

LauncherEntryListener::LauncherEntryListener(const QDBusConnection& bus) {
    QDBusConnection connection = bus;
    // The empty service and path match any sender and any object.
    connected_ = connection.connect(QString(), QString(), QString::fromLatin1(LauncherEntry::kInterface),
                                    QStringLiteral("Update"), this, SLOT(onUpdate(QDBusMessage)));
}

void LauncherEntryListener::onUpdate(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2) return;
    // A map inside a received message arrives as a QDBusArgument, which qdbus_cast unpacks.
    updates.append({arguments[0].toString(), qdbus_cast<QVariantMap>(arguments[1])});
}
