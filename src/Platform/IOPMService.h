#pragma once
// The machine's power sources for scripts: the main source, the battery's own
// figures, other devices' batteries, display sleep, and a notice on the
// notification centre it is handed ("kIOPMServicePowerSourceChangedKey")
// whenever the sources change. UPower when it answers, else the kernel's files. UPower
// is asked from the main thread without waiting; nothing is cached.
#include <QList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/PowerSupplyFiles.h"
#include "Platform/UPowerClient.h"

class NotificationCenter;

class IOPMService {
  public:
    static constexpr const char* kPowerSourceChanged = "kIOPMServicePowerSourceChangedKey";

    // Main thread.
    explicit IOPMService(NotificationCenter& notifications, QDBusConnection systemBus = QDBusConnection::systemBus(),
                         SystemFiles files = SystemFiles(), QByteArray display = {});

    // Main thread; answered there later, never before it returns, and not once
    // this service is gone. Nothing on a machine without a battery.
    void batteryInfo(std::function<void(std::optional<QVariantMap>)> answer);
    // Main thread, answered as above. Devices with their own battery (mice,
    // keyboards, headsets) as "Product", "DeviceAddress", "BatteryPercent"; empty
    // when there are none.
    void otherBatteryInfo(std::function<void(QList<QVariantMap>)> answer);
    // Any thread, from the kernel's files at once.
    std::optional<QVariantMap> advancedBatteryInfo() const { return powerSupply_.advancedBatteryInfo(); }
    // Any thread. True when the displays could be switched.
    bool putDisplayToSleep(bool asleep) const;
    // Main thread; the notice is posted there. Later calls change nothing.
    void registerForPowerChange();

  private:
    NotificationCenter& notifications_;
    std::unique_ptr<UPowerClient> upower_;
    PowerSupplyFiles powerSupply_;
    QByteArray display_;
    bool notificationRegistered_ = false;
};
