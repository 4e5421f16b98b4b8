/*
 * Keeps a mount-point list and a label for one device and shows them to clients in two ways:
 * whole, as the answer to GetManagedObjects, and singly, as PropertiesChanged signals. Each change
 * is stored before its signal goes out, so a client that asks again on hearing it gets the new
 * value.
 */
#include "support/FakeUDisks.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>

namespace {
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kDevice = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb1");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;
}  // namespace

Q_DECLARE_METATYPE(InterfaceMap)
Q_DECLARE_METATYPE(ManagedObjects)

FakeUDisks::FakeUDisks(const QString& address) : FakeBusService(address, kService, kRoot) {
    // Qt D-Bus can only marshal custom container types that are registered, so this must come
    // before the first reply or signal that carries them.
    qDBusRegisterMetaType<QList<QByteArray>>();
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ManagedObjects>();
}

QVariant FakeUDisks::mountPointsValue() const {
    // NUL-terminated byte strings, as UDisks2 sends paths.
    QList<QByteArray> points;
    // "/media/USB" goes out as 11 bytes, the last one zero.
    for (const QString& path : mountPoints_) points.append(path.toUtf8() + '\0');
    return QVariant::fromValue(points);
}

void FakeUDisks::mount(const QString& path) {
    // Replaces the list, so a second mount moves the file system instead of adding a mount point.
    mountPoints_ = {path};
    emitPropertiesChanged(kDevice, kFilesystem, {{QStringLiteral("MountPoints"), mountPointsValue()}});
}

void FakeUDisks::unmount() {
    mountPoints_.clear();
    emitPropertiesChanged(kDevice, kFilesystem, {{QStringLiteral("MountPoints"), mountPointsValue()}});
}

void FakeUDisks::relabel(const QString& label) {
    label_ = label;
    emitPropertiesChanged(kDevice, kBlock, {{QStringLiteral("IdLabel"), label}});
}

QDBusMessage FakeUDisks::managedObjectsCall() {
    return QDBusMessage::createMethodCall(kService, kRoot, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                          QStringLiteral("GetManagedObjects"));
}

std::optional<QVariantList> FakeUDisks::handle(const QDBusMessage& message) {
    if (message.member() != u"GetManagedObjects") return std::nullopt;
    // The nesting is object path, then interface, then property, each level a map of the next.
    const ManagedObjects objects{{QDBusObjectPath(kDevice),
                                  {{kBlock, {{QStringLiteral("IdLabel"), label_}}},
                                   {kFilesystem, {{QStringLiteral("MountPoints"), mountPointsValue()}}}}}};
    return QVariantList{QVariant::fromValue(objects)};
}
