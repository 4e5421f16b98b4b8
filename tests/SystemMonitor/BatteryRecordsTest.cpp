/*
 * Loosely typed battery properties are turned into JSON records of a known shape. The three
 * builders treat gaps differently: the main source record fills them with a default of the key's
 * kind, the battery figures leave the key out, and the other devices get empty text. The first two
 * also drop keys they don't know.
 */
#include <gtest/gtest.h>

#include "SystemMonitor/BatteryRecords.h"

namespace {

TEST(BatteryRecords, MainSourceHasEveryKeyAndOnlyValuesOfTheirKind) {
    const QJsonObject empty = batteryInfoRecord({});
    EXPECT_EQ(empty.size(), 15);
    EXPECT_EQ(empty["Current Capacity"], QJsonValue(0));
    EXPECT_EQ(empty["Name"], QJsonValue(""));
    EXPECT_EQ(empty["Is Charging"], QJsonValue(false));

    const QJsonObject filled = batteryInfoRecord({{"Current Capacity", qint64(57)},
                                                  {"Is Charging", true},
                                                  {"Power Source State", "AC Power"},
                                                  {"Max Capacity", "100"},  // text for a number
                                                  {"Is Present", 1},        // number for a Boolean
                                                  {"Unknown Key", "dropped"}});
    // Still 15: the unknown key adds nothing, and the two values of the wrong kind fall back to 0
    // and false instead of being converted.
    EXPECT_EQ(filled.size(), 15);
    EXPECT_EQ(filled["Current Capacity"], QJsonValue(57));
    EXPECT_EQ(filled["Is Charging"], QJsonValue(true));
    EXPECT_EQ(filled["Power Source State"], QJsonValue("AC Power"));
    EXPECT_EQ(filled["Max Capacity"], QJsonValue(0));
    EXPECT_EQ(filled["Is Present"], QJsonValue(false));
}

TEST(BatteryRecords, BatteryFiguresKeepOnlyKnownKeysOfTheirKind) {
    EXPECT_EQ(advancedBatteryInfoRecord({}), QJsonObject());
    // Filtering reaches into nested records too: ChargerData keeps ChargingCurrent with 1500 and
    // loses the unknown Other.
    const QJsonObject record = advancedBatteryInfoRecord({
        {"CycleCount", qint64(312)},
        {"Voltage", "11900"},                    // wrong kind: left out
        {"IOReportLegend", QVariantList{1, 2}},  // a list where a record belongs
        {"ChargerData", QVariantMap{{"ChargingCurrent", 1500}, {"Other", 1}}},
        {"BatterySerialNumber", "SN 42"},
        {"NotAKey", 1},
    });
    EXPECT_EQ(record, (QJsonObject{{"CycleCount", 312},
                                   {"ChargerData", QJsonObject{{"ChargingCurrent", 1500}}},
                                   {"BatterySerialNumber", "SN 42"}}));
}

TEST(BatteryRecords, OtherDevicesHaveFourKeys) {
    EXPECT_EQ(otherBatteryRecords({}), QJsonArray());
    // An invalid percentage becomes empty text rather than 0, so a device without a reading can be
    // told from an empty battery.
    const QJsonArray devices = otherBatteryRecords({{{"BatteryPercent", qint64(40)}, {"DeviceAddress", "AA"}},
                                                    {{"Product", "Keys"}, {"BatteryPercent", QVariant()}}});
    EXPECT_EQ(devices,
              (QJsonArray{
                  QJsonObject{{"name", ""}, {"productID", ""}, {"deviceAddress", "AA"}, {"batteryPercent", 40}},
                  QJsonObject{{"name", "Keys"}, {"productID", ""}, {"deviceAddress", ""}, {"batteryPercent", ""}},
              }));
}

}  // namespace
