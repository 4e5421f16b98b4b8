/*
 * Shapes loosely typed maps into JSON records with a fixed vocabulary. Constant tables list the
 * accepted keys and kinds, and record() walks a table, asking valueOfKind() to check and convert
 * each value; the two call each other for nested records. The main battery record then gets
 * defaults for its gaps, while the advanced one leaves them out. Device records skip the tables
 * and use deviceValue(), which converts instead of rejecting. To accept another key, add a row to
 * the right table.
 */
#include "SystemMonitor/BatteryRecords.h"

#include <span>

namespace {

// The kinds are matched against the type stored in the QVariant, without conversion. There is no
// kind for fractions, so a double is dropped wherever a table row is applied.
enum class Kind { integer, text, boolean, record };

// One row of a table. The span only refers to the nested table, which therefore has to be a
// lasting array declared before the table that uses it.
struct Field {
    const char* key;
    Kind kind;
    std::span<const Field> fields = {};  // of a nested record
};

bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: return true;
        default: return false;
    }
}

// Declared ahead because record() and valueOfKind() call each other.
std::optional<QJsonValue> valueOfKind(const QVariant& value, const Field& field);

QJsonObject record(const QVariantMap& source, std::span<const Field> fields) {
    QJsonObject object;
    for (const Field& field : fields) {
        // A missing key gives an invalid QVariant, which matches no kind, so absent and wrongly
        // typed values are left out alike. Source keys without a row are never looked at.
        if (const auto value = valueOfKind(source.value(QLatin1String(field.key)), field)) {
            object.insert(QLatin1String(field.key), *value);
        }
    }
    return object;
}

std::optional<QJsonValue> valueOfKind(const QVariant& value, const Field& field) {
    switch (field.kind) {
        case Kind::integer:
            // The number passes through a double, so integers are exact up to 2^53,
            // 9007199254740992.
            if (isInteger(value)) return QJsonValue(double(value.toLongLong()));
            break;
        case Kind::text:
            if (value.typeId() == QMetaType::QString) return QJsonValue(value.toString());
            break;
        case Kind::boolean:
            // An integer 1 is not accepted as true here, just as true is not accepted by an
            // integer row.
            if (value.typeId() == QMetaType::Bool) return QJsonValue(value.toBool());
            break;
        case Kind::record:
            // A nested map in which nothing matches still gives an empty object, so the key stays
            // present. It is absent only when the value itself is not a map.
            if (value.typeId() == QMetaType::QVariantMap) return QJsonValue(record(value.toMap(), field.fields));
            break;
    }
    return std::nullopt;
}

// Each row here is a key that batteryInfoRecord() guarantees to its readers. Adding one also adds
// its default to every record, and the rows should stay flat, since defaultOf() has no object to
// offer for a nested record.
constexpr Field kBatteryInfo[] = {
    {"Time to Full Charge", Kind::integer},
    {"Transport Type", Kind::text},
    {"Max Capacity", Kind::integer},
    {"DesignCycleCount", Kind::integer},
    {"Is Charging", Kind::boolean},
    {"Is Present", Kind::boolean},
    {"Power Source State", Kind::text},
    {"Is Finishing Charge", Kind::boolean},
    {"Type", Kind::text},
    {"Current Capacity", Kind::integer},
    {"Time to Empty", Kind::integer},
    {"BatteryHealth", Kind::text},
    {"Battery Provides Time Remaining", Kind::boolean},
    {"Name", Kind::text},
    {"Current", Kind::integer},
};

// Used for both "AdapterDetails" and "AppleRawAdapterDetails", so a change here alters both nested
// records.
constexpr Field kAdapterDetails[] = {{"Current", Kind::integer},
                                     {"PMUConfiguration", Kind::integer},
                                     {"Voltage", Kind::integer},
                                     {"Watts", Kind::integer}};
constexpr Field kBatteryData[] = {
    {"AdapterPower", Kind::integer},  {"CycleCount", Kind::integer}, {"DesignCapacity", Kind::integer},
    {"PMUConfigured", Kind::integer}, {"QmaxCell0", Kind::integer},  {"QmaxCell1", Kind::integer},
    {"QmaxCell2", Kind::integer},     {"ResScale", Kind::integer},   {"StateOfCharge", Kind::integer},
    {"SystemPower", Kind::integer},   {"Voltage", Kind::integer}};
constexpr Field kChargerData[] = {
    {"ChargingCurrent", Kind::integer}, {"ChargingVoltage", Kind::integer}, {"NotChargingReason", Kind::integer}};
// "bytes" passes only as a QString; a QByteArray is a different type and would be dropped.
constexpr Field kManufacturerData[] = {{"length", Kind::integer}, {"bytes", Kind::text}};
constexpr Field kBatteryFCCData[] = {{"DOD0", Kind::integer},
                                     {"DOD1", Kind::integer},
                                     {"DOD2", Kind::integer},
                                     {"PassedCharge", Kind::text},
                                     {"ResScale", Kind::integer}};
constexpr Field kIOReportChannelInfo[] = {{"IOReportChannelUnit", Kind::integer}};
// This nests two levels deep: the channel unit is reached through "IOReportLegend", then
// "IOReportChannelInfo". Each level must be a map, and a list in its place is dropped.
constexpr Field kIOReportLegend[] = {{"IOReportChannelInfo", Kind::record, kIOReportChannelInfo},
                                     {"IOReportGroupName", Kind::text}};
constexpr Field kLegacyBatteryInfo[] = {{"Amperage", Kind::integer}, {"Capacity", Kind::integer},
                                        {"Current", Kind::integer},  {"Cycle Count", Kind::integer},
                                        {"Flags", Kind::integer},    {"Voltage", Kind::integer}};

// States such as "IsCharging" and "FullyCharged" are integer rows here, unlike the boolean "Is
// Charging" of the main record, so 1 is kept and true is dropped. The same key may occur at
// several levels: "Voltage" is looked up separately in the top map, the adapter details,
// "BatteryData" and "LegacyBatteryInfo". Spelling matters as well, since "CurrentCapacity" and
// "Current Capacity" are different keys.
constexpr Field kAdvancedBatteryInfo[] = {
    {"AdapterDetails", Kind::record, kAdapterDetails},
    {"AdapterInfo", Kind::integer},
    {"Amperage", Kind::integer},
    {"AppleRawAdapterDetails", Kind::record, kAdapterDetails},
    {"AppleRawCurrentCapacity", Kind::integer},
    {"AppleRawMaxCapacity", Kind::integer},
    {"AvgTimeToEmpty", Kind::integer},
    {"AvgTimeToFull", Kind::integer},
    {"BatteryData", Kind::record, kBatteryData},
    {"BatteryFCCData", Kind::record, kBatteryFCCData},
    {"BatteryInstalled", Kind::integer},
    {"BatteryInvalidWakeSeconds", Kind::integer},
    {"BatterySerialNumber", Kind::text},
    {"BestAdapterIndex", Kind::integer},
    {"BootPathUpdated", Kind::integer},
    {"ChargerData", Kind::record, kChargerData},
    {"CurrentCapacity", Kind::integer},
    {"CycleCount", Kind::integer},
    {"DesignCapacity", Kind::integer},
    {"DesignCycleCount70", Kind::integer},
    {"DesignCycleCount9C", Kind::integer},
    {"DeviceName", Kind::text},
    {"ExternalChargeCapable", Kind::integer},
    {"ExternalConnected", Kind::integer},
    {"FirmwareSerialNumber", Kind::integer},
    {"FullPathUpdated", Kind::integer},
    {"FullyCharged", Kind::integer},
    {"IOGeneralInterest", Kind::text},
    {"IOReportLegend", Kind::record, kIOReportLegend},
    {"IOReportLegendPublic", Kind::integer},
    {"InstantAmperage", Kind::integer},
    {"InstantTimeToEmpty", Kind::integer},
    {"IsCharging", Kind::integer},
    {"LegacyBatteryInfo", Kind::record, kLegacyBatteryInfo},
    {"Location", Kind::integer},
    {"ManufactureDate", Kind::integer},
    {"Manufacturer", Kind::text},
    {"ManufacturerData", Kind::record, kManufacturerData},
    {"MaxCapacity", Kind::integer},
    {"MaxErr", Kind::integer},
    {"OperationStatus", Kind::integer},
    {"PackReserve", Kind::integer},
    {"PermanentFailureStatus", Kind::integer},
    {"PostChargeWaitSeconds", Kind::integer},
    {"PostDischargeWaitSeconds", Kind::integer},
    {"Temperature", Kind::integer},
    {"TimeRemaining", Kind::integer},
    {"UserVisiblePathUpdated", Kind::integer},
    {"Voltage", Kind::integer},
};

QJsonValue defaultOf(Kind kind) {
    switch (kind) {
        case Kind::integer: return 0;
        case Kind::boolean: return false;
        // Covers text, and would also give an empty string for a record row.
        default: return QString();
    }
}

// A device value as it is when JSON can carry it, else as text.
QJsonValue deviceValue(const QVariantMap& device, const char* key) {
    const QVariant value = device.value(QLatin1String(key));
    // Checked first, since a null number would otherwise be reported as a real 0.
    if (!value.isValid() || value.isNull()) return QString();
    // Doubles are let through here, unlike in the tables: a level of 87.5 stays 87.5.
    if (isInteger(value) || value.typeId() == QMetaType::Double) return value.toDouble();
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    return value.toString();
}

}  // namespace

QJsonObject batteryInfoRecord(const QVariantMap& source) {
    QJsonObject object = record(source, kBatteryInfo);
    for (const Field& field : kBatteryInfo) {
        // Only gaps are filled, so a real 0 or false from the source is not touched. With "Current
        // Capacity" 80 and "Is Charging" stored as the integer 1, the result has 80, false for the
        // rejected integer, and defaults for the other thirteen keys.
        if (!object.contains(QLatin1String(field.key))) object.insert(QLatin1String(field.key), defaultOf(field.kind));
    }
    return object;
}

// Without a second pass, an empty source gives an empty object, and readers must check for each
// key.
QJsonObject advancedBatteryInfoRecord(const QVariantMap& source) { return record(source, kAdvancedBatteryInfo); }

QJsonArray otherBatteryRecords(const QList<QVariantMap>& devices) {
    QJsonArray list;
    for (const QVariantMap& device : devices) {
        // Every device gets an entry in the order given. One with none of the four keys still
        // appears, with four empty strings, so positions match the input list.
        list.append(QJsonObject{{"name", deviceValue(device, "Product")},
                                {"productID", deviceValue(device, "ProductID")},
                                {"deviceAddress", deviceValue(device, "DeviceAddress")},
                                {"batteryPercent", deviceValue(device, "BatteryPercent")}});
    }
    return list;
}
