/*
 * Asks UPower through its client and reshapes the property maps it returns into records with fixed
 * string keys. Each question moves the caller's callback into the client's reply handler, which
 * does the filtering and conversion and then answers. The main source falls back to the kernel's
 * files when no device comes back; the list of other devices has no such fallback. Change notices
 * take a separate path, from the client's signal to the notification centre.
 */
#include "Platform/IOPMService.h"

#include <cmath>

#include "Platform/DisplayPower.h"
#include "Util/NotificationCenter.h"

namespace {

// UPower's device kinds and states that matter here.
constexpr uint kLinePower = 1;
constexpr uint kBattery = 2;
constexpr uint kCharging = 1;
constexpr uint kDischarging = 2;

// Properties missing from the map read as zero or false instead of failing. UPower gives the
// charge as a percentage, so capacity is stated out of 100: 79.6 becomes 80 of 100. The power
// source state follows onBattery, not State, so a battery can be on AC power and not charging.
QVariantMap mainSourceFromUPower(const QVariantMap& device, bool onBattery) {
    const uint state = device.value(QStringLiteral("State")).toUInt();
    QVariantMap info{
        {QStringLiteral("Type"), QStringLiteral("InternalBattery")},
        {QStringLiteral("Name"), QStringLiteral("InternalBattery-0")},
        {QStringLiteral("Transport Type"), QStringLiteral("Internal")},
        {QStringLiteral("Is Present"), true},
        {QStringLiteral("Is Charging"), state == kCharging},
        {QStringLiteral("Power Source State"),
         onBattery ? QStringLiteral("Battery Power") : QStringLiteral("AC Power")},
        {QStringLiteral("Current Capacity"),
         qint64(std::lround(device.value(QStringLiteral("Percentage")).toDouble()))},
        {QStringLiteral("Max Capacity"), qint64(100)},
        {QStringLiteral("Battery Provides Time Remaining"), true},
        // Seconds in UPower, minutes in the record.
        {QStringLiteral("Time to Empty"), device.value(QStringLiteral("TimeToEmpty")).toLongLong() / 60},
        {QStringLiteral("Time to Full Charge"), device.value(QStringLiteral("TimeToFull")).toLongLong() / 60},
    };
    // Current is derived from power and voltage: 15 W at 12 V is 1.25 A, recorded as 1250 mA, or
    // -1250 while discharging.
    const double watts = device.value(QStringLiteral("EnergyRate")).toDouble();
    const double volts = device.value(QStringLiteral("Voltage")).toDouble();
    // A missing voltage reads as 0; the check avoids dividing by it, and the record then has no
    // "Current" entry at all.
    if (volts > 0) {
        const auto milliamperes = qint64(std::lround(watts / volts * 1000));
        info.insert(QStringLiteral("Current"), state == kDischarging ? -milliamperes : milliamperes);
    }
    return info;
}

}  // namespace

// The notification centre is kept by reference and must outlive this service.
IOPMService::IOPMService(NotificationCenter& notifications, QDBusConnection systemBus, SystemFiles files,
                         QByteArray display)
    : notifications_(notifications),
      upower_(std::make_unique<UPowerClient>(std::move(systemBus))),
      powerSupply_(std::move(files)),
      display_(std::move(display)) {}

void IOPMService::batteryInfo(std::function<void(std::optional<QVariantMap>)> answer) {
    // The client, and with it this question, goes with this service.
    upower_->askDisplayDevice([this, answer = std::move(answer)](std::optional<UPowerClient::DisplayDevice> device) {
        // Only a missing device leads to the kernel's files. A device that is no battery, or a
        // battery that is not present, is a real answer and gives nothing.
        if (!device) return answer(powerSupply_.batteryInfo());
        const QVariantMap& properties = device->properties;
        const bool isBattery = properties.value(QStringLiteral("Type")).toUInt() == kBattery &&
                               properties.value(QStringLiteral("IsPresent")).toBool();
        answer(isBattery ? std::optional(mainSourceFromUPower(properties, device->onBattery)) : std::nullopt);
    });
}

void IOPMService::otherBatteryInfo(std::function<void(QList<QVariantMap>)> answer) {
    upower_->askDevices([answer = std::move(answer)](const QList<QVariantMap>& devices) {
        QList<QVariantMap> list;
        for (const QVariantMap& device : devices) {
            const uint type = device.value(QStringLiteral("Type")).toUInt();
            // The machine's own supplies are the main power source, not other devices.
            if (device.value(QStringLiteral("PowerSupply")).toBool() || type == kLinePower || type == kBattery)
                continue;
            // Without this check a missing percentage would convert to 0 and show the device as
            // empty.
            if (!device.contains(QStringLiteral("Percentage"))) continue;
            list.append({{QStringLiteral("Product"), device.value(QStringLiteral("Model"))},
                         {QStringLiteral("DeviceAddress"), device.value(QStringLiteral("Serial"))},
                         {QStringLiteral("BatteryPercent"),
                          qint64(std::lround(device.value(QStringLiteral("Percentage")).toDouble()))}});
        }
        answer(std::move(list));
    });
}

bool IOPMService::putDisplayToSleep(bool asleep) const { return setDisplaysAsleep(asleep, display_); }

void IOPMService::registerForPowerChange() {
    // The exchange sets the flag and returns its old value, so a second call leaves before making
    // a second connection, which would post every change twice.
    if (std::exchange(notificationRegistered_, true)) return;
    // Connected before watch() so that no change signalled from then on is missed. The client is
    // also the context object, so the connection ends when this service destroys it.
    QObject::connect(upower_.get(), &UPowerClient::changed, upower_.get(),
                     [this] { notifications_.post(QLatin1String(kPowerSourceChanged)); });
    upower_->watch();
}
