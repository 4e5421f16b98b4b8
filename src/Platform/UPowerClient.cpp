/*
 * Asks the UPower daemon for its devices over D-Bus without blocking, and announces when something
 * there changes. Requests go out as pending calls; whenReplied() turns each outcome into an
 * optional value, whenAnswered() unpacks that into a property map, and the ask functions chain
 * these steps into one answer. Failures reach the caller as an empty answer. Separately, watch()
 * subscribes to the daemon's signals, and signalled() merges a burst of them into one changed().
 */
#include "Platform/UPowerClient.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDisplayDevice = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Scripts wait for these answers; a daemon that hangs must not keep them waiting long.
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

// An error, a timeout and a reply without arguments all become nullopt. The watcher belongs to
// this client, so `answer` is not called once the client is gone. A call that has already finished
// is still reported, through the event loop, which lets callers start several calls and look at
// them one after another.
void UPowerClient::whenReplied(const QDBusPendingCall& call, std::function<void(std::optional<QVariant>)> answer) {
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answer = std::move(answer)] {
        // Deleted later because the watcher is still emitting the signal that runs this code.
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return answer(std::nullopt);
        answer(reply.arguments().front());
    });
}

void UPowerClient::whenAnswered(const QDBusPendingCall& call, PropertiesAnswer answer) {
    whenReplied(call, [answer = std::move(answer)](std::optional<QVariant> argument) {
        // A map arrives as a QDBusArgument still to be unpacked, which qdbus_cast does.
        answer(argument ? std::optional(qdbus_cast<QVariantMap>(*argument)) : std::nullopt);
    });
}

void UPowerClient::askDisplayDevice(DisplayDeviceAnswer answer) {
    if (!bus_.isConnected()) {
        // Answered from the event loop, so the callback does not run before this function returns,
        // just as with a real reply.
        QTimer::singleShot(0, this, [answer = std::move(answer)] { answer(std::nullopt); });
        return;
    }
    // Both questions travel at once: one round trip, not two.
    const QDBusPendingCall daemon = askProperties(kPath, kService);
    whenAnswered(askProperties(kDisplayDevice, kDeviceInterface), [this, daemon, answer = std::move(answer)](
                                                                      std::optional<QVariantMap> device) {
        // Without the device there is nothing to report, and the daemon's reply is not looked at.
        if (!device) return answer(std::nullopt);
        // The daemon's part is optional: if its call fails, the device is still reported, with
        // OnBattery taken as false.
        whenAnswered(daemon, [device = std::move(*device), answer](std::optional<QVariantMap> daemon) {
            answer(DisplayDevice{device, daemon.value_or(QVariantMap()).value(QStringLiteral("OnBattery")).toBool()});
        });
    });
}

void UPowerClient::askDevices(DevicesAnswer answer) {
    if (!bus_.isConnected()) {
        QTimer::singleShot(0, this, [answer = std::move(answer)] { answer({}); });
        return;
    }
    const QDBusMessage request =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("EnumerateDevices"));
    whenReplied(bus_.asyncCall(request, kTimeout), [this, answer = std::move(answer)](std::optional<QVariant> paths) {
        // A failed enumeration looks the same to the caller as a machine without devices.
        if (!paths) return answer({});
        // Every device is asked at once: one more round trip, however many there are.
        QList<QDBusPendingCall> calls;
        for (const QDBusObjectPath& path : qdbus_cast<QList<QDBusObjectPath>>(*paths))
            calls.append(askProperties(path.path(), kDeviceInterface));
        gather(std::move(calls), {}, answer);
    });
}

// Takes the calls from the front one by one, so the results keep the order of the enumeration
// however the replies arrive. A device that fails is skipped: if the second of three does, the
// first and third are handed over.
void UPowerClient::gather(QList<QDBusPendingCall> calls, QList<QVariantMap> gathered, DevicesAnswer answer) {
    if (calls.isEmpty()) return answer(std::move(gathered));
    const QDBusPendingCall next = calls.takeFirst();
    whenAnswered(next, [this, calls = std::move(calls), gathered = std::move(gathered),
                        answer = std::move(answer)](std::optional<QVariantMap> device) mutable {
        if (device) gathered.append(std::move(*device));
        gather(std::move(calls), std::move(gathered), std::move(answer));
    });
}

void UPowerClient::watch() {
    // Subscribing twice would deliver signals twice. Without a connection watching_ stays false,
    // so a later call can try again.
    if (watching_ || !bus_.isConnected()) return;
    watching_ = true;
    for (const QString& path : {kPath, kDisplayDevice}) {
        // Connected by name, so signalled() must remain a slot; it takes no arguments and ignores
        // what the signal carries.
        bus_.connect(kService, path, kProperties, QStringLiteral("PropertiesChanged"), this, SLOT(signalled()));
    }
    for (const char* name : {"DeviceAdded", "DeviceRemoved"}) {
        bus_.connect(kService, kPath, kService, QLatin1String(name), this, SLOT(signalled()));
    }
}

void UPowerClient::signalled() {
    // The first signal starts the wait and later ones do not extend it: signals at 0, 40 and 90 ms
    // give one changed() at about 100 ms, and a steady stream cannot hold it back.
    if (announcing_) return;
    announcing_ = true;
    QTimer::singleShot(kBurst, this, [this] {
        // Cleared before emitting, so a signal that arrives while changed() is being handled
        // starts a new wait.
        announcing_ = false;
        emit changed();
    });
}
