/*
 * Answers EnumerateDevices with the paths of the added devices and GetAll with the property map
 * that belongs to the path called; other methods get an error reply. The plain setters only alter
 * what later calls return, while `changeDisplayDevice` also tells clients that are already
 * listening.
 */
#include "support/FakeUPower.h"

#include <QDBusObjectPath>

namespace {
const QString kDevices = QStringLiteral("/org/freedesktop/UPower/devices/");
// Built from `kDevices`, so it must stay below it: the two are initialised in order of definition.
const QString kDisplayDevice = kDevices + QStringLiteral("DisplayDevice");
}  // namespace

FakeUPower::FakeUPower(const QString& address)
    : FakeBusService(address, QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower")) {}

QVariantMap FakeUPower::laptopBattery() {
    // The casts choose the D-Bus type each value travels as; a bare 2 would go out as a signed
    // int. Times are in seconds: 7200 / 3600 = 2 h.
    return {{"Type", uint(2)},  {"PowerSupply", true},         {"IsPresent", true},       {"Percentage", 80.0},
            {"State", uint(2)}, {"TimeToEmpty", qint64(7200)}, {"TimeToFull", qint64(0)}, {"EnergyRate", 11.55},
            {"Voltage", 11.55}, {"Model", QString()},          {"NativePath", QString()}};
}

QVariantMap FakeUPower::noBattery() {
    return {{"Type", uint(0)}, {"PowerSupply", false}, {"IsPresent", false}, {"Percentage", 0.0}, {"State", uint(0)}};
}

QVariantMap FakeUPower::mouse(double percentage) {
    return {{"Type", uint(5)},
            {"PowerSupply", false},
            {"IsPresent", true},
            {"Percentage", percentage},
            {"Model", QStringLiteral("MX Mouse")},
            {"Serial", QStringLiteral("AA:BB:CC:DD:EE:FF")}};
}

void FakeUPower::changeDisplayDevice(const QVariantMap& changed) {
    // Merges, so properties not named in `changed` keep their values.
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) displayDevice_.insert(it.key(), it.value());
    emitPropertiesChanged(kDisplayDevice, QStringLiteral("org.freedesktop.UPower.Device"), changed);
}

std::optional<QVariantList> FakeUPower::handle(const QDBusMessage& message) {
    const QString path = message.path();
    if (message.member() == u"EnumerateDevices") {
        QList<QDBusObjectPath> paths;
        for (const QString& name : devices_.keys()) paths.append(QDBusObjectPath(kDevices + name));
        return QVariantList{QVariant::fromValue(paths)};
    }
    if (message.member() != u"GetAll") return std::nullopt;
    if (path == u"/org/freedesktop/UPower") return QVariantList{QVariantMap{{"OnBattery", onBattery_}}};
    // Must come before the lookup below: this path starts with `kDevices` too and would be
    // searched for in `devices_`.
    if (path == kDisplayDevice) return QVariantList{displayDevice_};
    // ".../devices/mouse0" gives "mouse0"; for a path outside `kDevices` the name means nothing,
    // and the prefix test rejects it.
    const QString name = path.mid(kDevices.size());
    if (!path.startsWith(kDevices) || !devices_.contains(name)) return std::nullopt;
    return QVariantList{devices_.value(name)};
}
