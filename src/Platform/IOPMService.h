#pragma once
// The machine's power sources for scripts: the main source, the battery's own
// figures, other devices' batteries, display sleep, and a notice on the
// default notification centre ("kIOPMServicePowerSourceChangedKey") whenever
// the sources change. UPower when it answers, else the kernel's files. Reads
// may come from any thread; nothing is cached.
#include <QList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "Platform/PowerSupplyFiles.h"
#include "Platform/UPowerClient.h"

class IOPMService {
  public:
    static constexpr const char* kPowerSourceChanged = "kIOPMServicePowerSourceChangedKey";

    // Main thread.
    explicit IOPMService(QDBusConnection systemBus = QDBusConnection::systemBus(), SystemFiles files = SystemFiles(),
                         QByteArray display = {});

    // Nothing on a machine without a battery.
    std::optional<QVariantMap> batteryInfo() const;
    std::optional<QVariantMap> advancedBatteryInfo() const { return powerSupply_.advancedBatteryInfo(); }
    // Devices with their own battery (mice, keyboards, headsets) as "Product",
    // "DeviceAddress", "BatteryPercent"; empty when there are none.
    QList<QVariantMap> otherBatteryInfo() const;
    // True when the displays could be switched.
    bool putDisplayToSleep(bool asleep) const;
    // Main thread; the notice is posted there. Later calls change nothing.
    void registerForPowerChange();

  private:
    std::unique_ptr<UPowerClient> upower_;
    PowerSupplyFiles powerSupply_;
    QByteArray display_;
    bool notificationRegistered_ = false;
};
