#pragma once
// The kernel's view of the batteries and adapters (/sys/class/power_supply).
// Keeps no state; any thread.
#include <QVariantMap>
#include <optional>

#include "Platform/SystemFiles.h"

class PowerSupplyFiles {
  public:
    explicit PowerSupplyFiles(SystemFiles files = SystemFiles()) : files_(std::move(files)) {}

    // The first battery as the main power source ("Current Capacity", "Power
    // Source State", ...); nothing without a battery.
    std::optional<QVariantMap> batteryInfo() const;
    // The first battery's own figures: "CycleCount", capacities in mAh,
    // "Voltage" (mV), "Amperage" (mA, below zero while discharging),
    // "Temperature" (1/100 °C), serial number, maker and model; figures the
    // kernel does not give are left out. Nothing without a battery.
    std::optional<QVariantMap> advancedBatteryInfo() const;

  private:
    std::optional<QString> firstBattery() const;
    QString text(const QString& supply, const QString& name) const;
    std::optional<qint64> number(const QString& supply, const QString& name) const;
    // Whether an adapter feeds the machine; nothing when no adapter is listed.
    std::optional<bool> onMains() const;

    SystemFiles files_;
};
