/*
 * Reads one small text file per value and assembles two records from the first battery found.
 * text() and number() do the reading; firstBattery() and onMains() scan the supplies on each call,
 * so nothing is carried over between calls. batteryInfo() describes the power source in percent
 * and minutes, while advancedBatteryInfo() converts the kernel's micro-units to milli-units.
 */
#include "Platform/PowerSupplyFiles.h"

namespace {
const QString kFolder = QStringLiteral("/sys/class/power_supply");
}  // namespace

// Trimming drops the newline that ends the value. An unreadable file and an empty one both give an
// empty string, which number() turns into nothing.
QString PowerSupplyFiles::text(const QString& supply, const QString& name) const {
    const auto content = files_.read(kFolder + u'/' + supply + u'/' + name);
    return content ? QString::fromUtf8(content->trimmed()) : QString();
}

std::optional<qint64> PowerSupplyFiles::number(const QString& supply, const QString& name) const {
    bool ok = false;
    const qint64 value = text(supply, name).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<QString> PowerSupplyFiles::firstBattery() const {
    for (const QString& supply : files_.list(kFolder)) {
        // A peripheral's battery can also have the type "Battery", so the name prefix is required
        // too.
        if (supply.startsWith(QLatin1String("BAT")) && text(supply, QStringLiteral("type")) == u"Battery")
            return supply;
    }
    return std::nullopt;
}

std::optional<bool> PowerSupplyFiles::onMains() const {
    std::optional<bool> online;
    for (const QString& supply : files_.list(kFolder)) {
        if (text(supply, QStringLiteral("type")) != u"Mains") continue;
        // One adapter online is enough: readings of 0 and 1 give true. An unreadable "online"
        // counts as 0, yet the adapter still makes the result known.
        online = online.value_or(false) || number(supply, QStringLiteral("online")).value_or(0) == 1;
    }
    return online;
}

std::optional<QVariantMap> PowerSupplyFiles::batteryInfo() const {
    const auto battery = firstBattery();
    if (!battery) return std::nullopt;
    const QString status = text(*battery, QStringLiteral("status"));
    // Without a listed adapter the battery's status decides: anything but "Discharging", even an
    // unreadable status, counts as mains power.
    const bool onAC = onMains().value_or(status != u"Discharging");
    QVariantMap info{
        {QStringLiteral("Type"), QStringLiteral("InternalBattery")},
        {QStringLiteral("Name"), QStringLiteral("InternalBattery-0")},
        {QStringLiteral("Transport Type"), QStringLiteral("Internal")},
        {QStringLiteral("Is Present"), number(*battery, QStringLiteral("present")).value_or(1) == 1},
        {QStringLiteral("Is Charging"), status == u"Charging"},
        {QStringLiteral("Power Source State"), onAC ? QStringLiteral("AC Power") : QStringLiteral("Battery Power")},
        {QStringLiteral("Max Capacity"), qint64(100)},
    };
    if (const auto capacity = number(*battery, QStringLiteral("capacity"))) {
        info.insert(QStringLiteral("Current Capacity"), *capacity);
    }
    // Seconds in the kernel, minutes in the record.
    if (const auto seconds = number(*battery, QStringLiteral("time_to_empty_now"))) {
        // Whole minutes, rounded down: 5430 seconds become 90.
        info.insert(QStringLiteral("Time to Empty"), *seconds / 60);
    }
    if (const auto seconds = number(*battery, QStringLiteral("time_to_full_now"))) {
        info.insert(QStringLiteral("Time to Full Charge"), *seconds / 60);
    }
    return info;
}

std::optional<QVariantMap> PowerSupplyFiles::advancedBatteryInfo() const {
    const auto battery = firstBattery();
    if (!battery) return std::nullopt;
    const auto read = [&](const char* name) { return number(*battery, QLatin1String(name)); };
    QVariantMap info;
    // Absent values add no key, so a reader can tell "not given" from zero.
    const auto put = [&](const char* key, std::optional<qint64> value) {
        if (value) info.insert(QLatin1String(key), *value);
    };
    const auto putText = [&](const char* key, const char* name) {
        const QString value = text(*battery, QLatin1String(name));
        if (!value.isEmpty()) info.insert(QLatin1String(key), value);
    };

    // Micro-units in the kernel: µAh, µWh, µV, µA, µW; tenths of a degree.
    const auto milli = [](std::optional<qint64> micro) { return micro ? std::optional(*micro / 1000) : std::nullopt; };
    const auto voltageMin = read("voltage_min_design");
    // Energy-based batteries give µWh; at the design voltage that is a charge.
    const auto chargeFromEnergy = [&](std::optional<qint64> microWattHours) -> std::optional<qint64> {
        // The design voltage is the divisor, so a missing or zero one leaves the capacity out.
        if (!microWattHours || !voltageMin || *voltageMin <= 0) return std::nullopt;
        // Multiplying first keeps the precision of the integer division: 50000000 µWh at 11400000
        // µV gives 4385 mAh.
        return *microWattHours * 1000 / *voltageMin;
    };
    // The charge file wins; the energy file is read only when the charge is not given.
    const auto capacity = [&](const char* charge, const char* energy) {
        const auto value = read(charge);
        return value ? milli(value) : chargeFromEnergy(read(energy));
    };
    const QString status = text(*battery, QStringLiteral("status"));
    const auto voltage = read("voltage_now");
    std::optional<qint64> amperage = milli(read("current_now"));
    if (const auto power = read("power_now"); !amperage && power && voltage && *voltage > 0) {
        // Power over voltage gives the current when the driver reports none: 10000000 µW at
        // 12500000 µV is 800 mA, stored as -800 while discharging.
        amperage = *power * 1000 / *voltage;
    }
    // Drivers differ on the sign; discharging current is below zero here.
    if (amperage) amperage = status == u"Discharging" ? -std::abs(*amperage) : std::abs(*amperage);

    put("CycleCount", read("cycle_count"));
    put("DesignCapacity", capacity("charge_full_design", "energy_full_design"));
    put("MaxCapacity", capacity("charge_full", "energy_full"));
    put("CurrentCapacity", capacity("charge_now", "energy_now"));
    put("Voltage", milli(voltage));
    put("Amperage", amperage);
    // Tenths of a degree become hundredths: 298 (29.8 °C) is stored as 2980.
    if (const auto tenths = read("temp")) put("Temperature", *tenths * 10);
    put("IsCharging", status == u"Charging" ? 1 : 0);
    put("FullyCharged", status == u"Full" ? 1 : 0);
    // Left out when no adapter is listed, as the state is then unknown rather than off.
    if (const auto mains = onMains()) put("ExternalConnected", *mains ? 1 : 0);
    putText("BatterySerialNumber", "serial_number");
    putText("Manufacturer", "manufacturer");
    putText("DeviceName", "model_name");
    return info;
}
