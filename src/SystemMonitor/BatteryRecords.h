#pragma once
// The battery records given to scripts, built from what the power service
// reads. Each record knows its keys and their kinds; a value of another kind
// counts as missing.
#include <QJsonArray>
#include <QJsonObject>
#include <QVariantList>
#include <QVariantMap>

// The main power source: always all fifteen keys ("Current Capacity",
// "Power Source State", ...), missing ones as 0, "" or false.
QJsonObject batteryInfoRecord(const QVariantMap& source);

// The battery's own figures ("CycleCount", "DesignCapacity", "Voltage", ...):
// only the known keys that hold a value of their kind, nested records included.
QJsonObject advancedBatteryInfoRecord(const QVariantMap& source);

// Other battery-powered devices as {name, productID, deviceAddress,
// batteryPercent}, from their "Product", "ProductID", "DeviceAddress" and
// "BatteryPercent"; "" for a missing value.
QJsonArray otherBatteryRecords(const QList<QVariantMap>& devices);
