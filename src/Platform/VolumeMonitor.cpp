/*
 * Keeps a table of UDisks2 objects, with a label and mount points under the object path, and turns
 * changes to it into mount, unmount and rename signals. The constructor subscribes to the
 * service's signals and then asks for the objects that exist already. That reply fills the table
 * silently; later signals announce what differs from it. Added and changed properties both end in
 * apply(), while a removed filesystem takes its entry out of the table.
 */
#include "Platform/VolumeMonitor.h"

#include <QDBusArgument>
#include <QDBusObjectPath>

#include "Util/Log.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");

// MountPoints is a list of NUL-terminated byte strings.
QStringList mountPointsFrom(const QVariant& value) {
    QStringList paths;
    // A missing value or one of another kind counts as no mount points.
    if (!value.canConvert<QDBusArgument>()) return paths;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QByteArray bytes;
        argument >> bytes;
        while (bytes.endsWith('\0')) bytes.chop(1);
        if (!bytes.isEmpty()) paths << QString::fromLocal8Bit(bytes);
    }
    argument.endArray();
    return paths;
}

}  // namespace

VolumeMonitor::VolumeMonitor(QDBusConnection bus) {
    if (!bus.isConnected()) return;
    const QString objectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
    bus.connect(kService, kRoot, objectManager, QStringLiteral("InterfacesAdded"), this,
                SLOT(interfacesAdded(QDBusMessage)));
    bus.connect(kService, kRoot, objectManager, QStringLiteral("InterfacesRemoved"), this,
                SLOT(interfacesRemoved(QDBusMessage)));
    // Every object of the service: the path is left open.
    bus.connect(kService, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
    // Asked for after subscribing, so that a volume appearing in between is not missed.
    const QDBusMessage request =
        QDBusMessage::createMethodCall(kService, kRoot, objectManager, QStringLiteral("GetManagedObjects"));
    // Does not block. Without a reply in five seconds the table starts out empty and is filled by
    // signals alone.
    bus.callWithCallback(request, this, SLOT(managedObjectsArrived(QDBusMessage)), nullptr, 5000);
}

void VolumeMonitor::managedObjectsArrived(const QDBusMessage& reply) {
    if (reply.arguments().isEmpty()) return;
    const QDBusArgument objects = reply.arguments().front().value<QDBusArgument>();
    objects.beginMap();
    while (!objects.atEnd()) {
        QDBusObjectPath object;
        objects.beginMapEntry();
        objects >> object;
        // The inner map is read from the same stream, so it must be consumed to its end before the
        // entry is closed. Not announced: what is mounted at the start is no news.
        readInterfaces(object.path(), objects, false);
        objects.endMapEntry();
    }
    objects.endMap();
}

void VolumeMonitor::readInterfaces(const QString& object, const QDBusArgument& interfaces, bool announce) {
    interfaces.beginMap();
    while (!interfaces.atEnd()) {
        QString interface;
        QVariantMap properties;
        interfaces.beginMapEntry();
        interfaces >> interface >> properties;
        interfaces.endMapEntry();
        apply(object, interface, properties, announce);
    }
    interfaces.endMap();
}

void VolumeMonitor::interfacesAdded(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2) return;
    readInterfaces(arguments[0].value<QDBusObjectPath>().path(), arguments[1].value<QDBusArgument>(), true);
}

void VolumeMonitor::interfacesRemoved(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2) return;
    const QString object = arguments[0].value<QDBusObjectPath>().path();
    // An object that loses only other interfaces keeps its entry and its mount points.
    if (!arguments[1].toStringList().contains(kFilesystem)) return;
    // take() gives an empty Volume for an unknown object, and then nothing is emitted.
    for (const QString& path : volumes_.take(object).mountPoints) emit didUnmount(path);
}

void VolumeMonitor::propertiesChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2) return;
    // Holds only the properties that changed; argument 0 names the interface they belong to.
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments[1]);
    apply(message.path(), arguments[0].toString(), changed, true);
}

// Takes over just the properties present in the map, so a partial change leaves the rest of the
// entry as it was.
void VolumeMonitor::apply(const QString& object, const QString& interface, const QVariantMap& properties,
                          bool announce) {
    // Checked before the table is touched: operator[] would otherwise add an entry for every drive
    // or job object.
    if (interface != kBlock && interface != kFilesystem) return;
    Volume& volume = volumes_[object];
    if (interface == kBlock && properties.contains(QStringLiteral("IdLabel"))) {
        const QString oldName = std::exchange(volume.label, properties.value(QStringLiteral("IdLabel")).toString());
        if (announce && oldName != volume.label) {
            // Renames are told per mount point, so a relabelled volume that is not mounted only
            // has its new label stored.
            for (const QString& path : volume.mountPoints) emit didRename(path, volume.label, oldName);
        }
    }
    if (interface == kFilesystem && properties.contains(QStringLiteral("MountPoints"))) {
        const QStringList before =
            std::exchange(volume.mountPoints, mountPointsFrom(properties.value(QStringLiteral("MountPoints"))));
        if (!announce) return;
        // With /media/a and /media/b before and /media/b and /media/c now, this emits didUnmount
        // for a, then didMount for c, and nothing for b.
        for (const QString& path : before) {
            if (!volume.mountPoints.contains(path)) emit didUnmount(path);
        }
        for (const QString& path : volume.mountPoints) {
            if (!before.contains(path)) emit didMount(path);
        }
    }
}
