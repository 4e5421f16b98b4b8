/*
 * Checks how battery data is read from the kernel's power supply files, laid out in a temporary
 * system root. Batteries report either charge or energy, and both kinds have to end up in the same
 * units: mAh, mV and mA. The basic answer holds percent, state and time, while the advanced one
 * holds the electrical details. Entries whose source file is missing are left out.
 */
#include <gtest/gtest.h>

#include "Platform/PowerSupplyFiles.h"
#include "support/SystemRoot.h"

namespace {

void writeSupply(const SystemRoot& root, const QString& name,
                 std::initializer_list<std::pair<const char*, const char*>> files) {
    for (const auto& [file, content] : files) {
        // The kernel ends these files with a newline, so the reader has to strip it before
        // parsing.
        root.write(QStringLiteral("/sys/class/power_supply/%1/%2").arg(name, QLatin1String(file)),
                   QByteArray(content) + '\n');
    }
}

TEST(PowerSupplyFiles, ChargeBasedBattery) {
    SystemRoot root;
    writeSupply(root, "AC", {{"type", "Mains"}, {"online", "0"}});
    writeSupply(root, "BAT0",
                {{"type", "Battery"},
                 {"status", "Discharging"},
                 {"present", "1"},
                 {"capacity", "57"},
                 {"cycle_count", "312"},
                 {"charge_full_design", "5000000"},
                 {"charge_full", "4500000"},
                 {"charge_now", "2565000"},
                 {"voltage_now", "11900000"},
                 {"current_now", "1250000"},
                 {"temp", "301"},
                 {"serial_number", "SN 42"},
                 {"manufacturer", "ACME"},
                 {"model_name", "Cell 3"},
                 {"time_to_empty_now", "7260"}});
    const PowerSupplyFiles files(root.files());

    const auto info = files.batteryInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("Current Capacity").toLongLong(), 57);
    // Current Capacity is a percentage here, so the maximum is 100 and not the charge in mAh.
    EXPECT_EQ(info->value("Max Capacity").toLongLong(), 100);
    EXPECT_EQ(info->value("Power Source State").toString(), "Battery Power");
    EXPECT_EQ(info->value("Is Charging").toBool(), false);
    // 7260 seconds / 60 is 121 minutes.
    EXPECT_EQ(info->value("Time to Empty").toLongLong(), 121);

    const auto advanced = files.advancedBatteryInfo();
    ASSERT_TRUE(advanced);
    // The files count in millionths, so 5000000 µAh becomes 5000 mAh and 11900000 µV becomes 11900
    // mV. The current file holds a plain 1250000, and the minus sign comes from the Discharging
    // status. The temperature goes from tenths to hundredths of a degree, 301 to 3010.
    const QVariantMap expected{{"CycleCount", 312},
                               {"DesignCapacity", 5000},
                               {"MaxCapacity", 4500},
                               {"CurrentCapacity", 2565},
                               {"Voltage", 11900},
                               {"Amperage", -1250},
                               {"Temperature", 3010},
                               {"IsCharging", 0},
                               {"FullyCharged", 0},
                               {"ExternalConnected", 0},
                               {"BatterySerialNumber", "SN 42"},
                               {"Manufacturer", "ACME"},
                               {"DeviceName", "Cell 3"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Compared as text, so the integer width the reader picks for a number does not matter.
        EXPECT_EQ(advanced->value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    }
    // The loop looks only at the expected keys, so the size has to catch an extra one.
    EXPECT_EQ(advanced->size(), expected.size()) << "nothing else is made up";
}

TEST(PowerSupplyFiles, EnergyBasedBatteryOnMains) {
    SystemRoot root;
    writeSupply(root, "ADP1", {{"type", "Mains"}, {"online", "1"}});
    // There is no charge file and no current file here, so both have to be worked out from energy,
    // power and voltage.
    writeSupply(root, "BAT1",
                {{"type", "Battery"},
                 {"status", "Charging"},
                 {"capacity", "90"},
                 {"voltage_min_design", "11400000"},
                 {"energy_full_design", "57000000"},
                 {"energy_full", "45600000"},
                 {"energy_now", "41040000"},
                 {"voltage_now", "12000000"},
                 {"power_now", "6000000"}});
    const PowerSupplyFiles files(root.files());

    const auto info = files.batteryInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("Power Source State").toString(), "AC Power");
    EXPECT_TRUE(info->value("Is Charging").toBool());

    const auto advanced = files.advancedBatteryInfo();
    ASSERT_TRUE(advanced);
    // 57000000 µWh / 11400000 µV is 5 Ah, or 5000 mAh. The divisor is the design voltage: the
    // present 12 V would give 4750.
    EXPECT_EQ(advanced->value("DesignCapacity").toLongLong(), 5000) << "57 Wh at 11.4 V";
    EXPECT_EQ(advanced->value("MaxCapacity").toLongLong(), 4000);
    // 41.04 Wh / 11.4 V is 3.6 Ah.
    EXPECT_EQ(advanced->value("CurrentCapacity").toLongLong(), 3600);
    // For the current the present voltage counts: 6 W / 12 V is 0.5 A, positive while charging.
    EXPECT_EQ(advanced->value("Amperage").toLongLong(), 500) << "6 W at 12 V, charging";
    EXPECT_EQ(advanced->value("ExternalConnected").toLongLong(), 1);
    EXPECT_FALSE(advanced->contains("CycleCount"));
}

TEST(PowerSupplyFiles, NoBattery) {
    SystemRoot root;
    writeSupply(root, "AC", {{"type", "Mains"}, {"online", "1"}});
    // This supply also has the type Battery and a capacity, so the type alone must not decide.
    writeSupply(root, "hidpp_battery_0", {{"type", "Battery"}, {"capacity", "40"}});
    const PowerSupplyFiles files(root.files());
    EXPECT_FALSE(files.batteryInfo()) << "a mouse is not the machine's battery";
    EXPECT_FALSE(files.advancedBatteryInfo());
}

}  // namespace
