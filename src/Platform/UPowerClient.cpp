#include "Platform/UPowerClient.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDisplayDevice = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Scripts wait for these answers; a daemon that hangs must not hold them long.
constexpr int kTimeout = 1000;
// Signals of one change (the device, then the daemon's OnBattery) arrive close together.
constexpr int kBurst = 100;

}  // namespace

UPowerClient::UPowerClient(QDBusConnection bus) : bus_(std::move(bus)) {}

QDBusPendingCall UPowerClient::askProperties(const QString& path, const QString& interface) const {
    QDBusMessage request = QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("GetAll"));
    request << interface;
    return bus_.asyncCall(request, kTimeout);
}

std::optional<QVariantMap> UPowerClient::properties(QDBusPendingCall call) {
    call.waitForFinished();
    const QDBusMessage reply = call.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return qdbus_cast<QVariantMap>(reply.arguments().front());
}

std::optional<UPowerClient::DisplayDevice> UPowerClient::displayDevice() const {
    if (!bus_.isConnected()) return std::nullopt;
    // Both questions travel at once: one round trip, not two.
    QDBusPendingCall device = askProperties(kDisplayDevice, kDeviceInterface);
    QDBusPendingCall daemon = askProperties(kPath, kService);
    auto properties = UPowerClient::properties(device);
    const auto daemonProperties = UPowerClient::properties(daemon);
    if (!properties) return std::nullopt;
    return DisplayDevice{std::move(*properties),
                         daemonProperties.value_or(QVariantMap()).value(QStringLiteral("OnBattery")).toBool()};
}

QList<QVariantMap> UPowerClient::devices() const {
    if (!bus_.isConnected()) return {};
    const QDBusMessage request =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("EnumerateDevices"));
    const QDBusMessage reply = bus_.call(request, QDBus::Block, kTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    QList<QVariantMap> list;
    for (const QDBusObjectPath& path : qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().front())) {
        if (auto device = properties(askProperties(path.path(), kDeviceInterface))) list.append(std::move(*device));
    }
    return list;
}

void UPowerClient::watch() {
    if (watching_ || !bus_.isConnected()) return;
    watching_ = true;
    for (const QString& path : {kPath, kDisplayDevice}) {
        bus_.connect(kService, path, kProperties, QStringLiteral("PropertiesChanged"), this, SLOT(signalled()));
    }
    for (const char* name : {"DeviceAdded", "DeviceRemoved"}) {
        bus_.connect(kService, kPath, kService, QLatin1String(name), this, SLOT(signalled()));
    }
}

void UPowerClient::signalled() {
    if (announcing_) return;
    announcing_ = true;
    QTimer::singleShot(kBurst, this, [this] {
        announcing_ = false;
        emit changed();
    });
}
