/*
 * Converts settings entries between JSON and PrefItem in both directions. Reading parses a text,
 * checks that it is an array and passes each element through PrefItem::fromJSON, so a rejected
 * element drops out while the others keep their order. Writing hands each item to to_json, which
 * nlohmann finds by its name and argument types. Defaults become text on reading, so a default of
 * true is stored as "1" and reads back as that same text.
 */
#include "Plugin/PrefItem.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"
#include "Plugin/SurfaceData/ShownText.h"
#include "Util/Log.h"

using nlohmann::json;

std::optional<PrefItem> PrefItem::fromJSON(const json& object) {
    if (!object.is_object()) {
        logError(QStringLiteral("A settings entry must be a JSON object."));
        return std::nullopt;
    }
    if (!JSONFields::hasRequiredKeys(object, {"title", "type", "key"})) return std::nullopt;
    PrefItem item;
    SurfaceData::readShownText(object, "title", item.title, kMaxTitleLength);
    QString typeName;
    JSONFields::read(object, "type", typeName);
    // An unknown word does not reject the entry: the type stays PrefType::text and the accepted
    // words are logged.
    if (const auto type = enumFromCaseName<PrefType>(typeName))
        item.type = *type;
    else if (!typeName.isEmpty())
        JSONFields::logIgnored("type", "text, number, popup or checkbox");
    JSONFields::read(object, "key", item.key);
    JSONFields::read(object, "value", item.value);
    JSONFields::read(object, "options", item.options);
    if (const auto found = object.find("default"); found != object.end())
        item.defaultValue = prefDefaultFromJSON(*found);
    return item;
}

void to_json(json& json, const PrefItem& item) {
    json = json::object();
    json["title"] = item.title.toStdString();
    json["type"] = caseName(item.type).toStdString();
    json["key"] = item.key.toStdString();
    // The key is left out rather than written as null, while "options" is written even when empty.
    if (item.value) json["value"] = item.value->toStdString();
    json["options"] = json::array();
    for (const QString& option : item.options) json["options"].push_back(option.toStdString());
    if (item.defaultValue) json["default"] = item.defaultValue->toStdString();
}

std::optional<QString> prefDefaultFromJSON(const json& value) {
    if (value.is_string()) return JSONFields::toQString(value);
    if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    // nlohmann counts unsigned numbers as integers too, so they are kept out here and get their
    // own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) return QString::number(value.get<qint64>());
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        // 9223372036854775807 still passes; one more gives none.
        if (number > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return QString::number(number);
    }
    if (value.is_number_float()) {
        // 3.0 gives "3" and 2.5 gives none. NaN fails the first test and infinity the second, so
        // the cast below only sees values that fit.
        const double number = value.get<double>();
        // Whole numbers within the 64-bit range only; 2^63 itself is already out of it.
        if (std::trunc(number) != number || std::abs(number) >= 9223372036854775808.0) return std::nullopt;
        return QString::number(static_cast<qint64>(number));
    }
    return std::nullopt;
}

QList<PrefItem> prefItemsFromJSON(const json& array) {
    QList<PrefItem> items;
    for (const json& element : array) {
        if (auto item = PrefItem::fromJSON(element)) items.append(std::move(*item));
    }
    return items;
}

std::optional<QList<PrefItem>> prefItemsFromJSONText(const QString& text) {
    // With exceptions off, malformed text gives a discarded value, which the array check then
    // turns away.
    const json parsed = json::parse(text.toStdString(), nullptr, false);
    if (!parsed.is_array()) return std::nullopt;
    return prefItemsFromJSON(parsed);
}

QString prefItemsJSONText(const QList<PrefItem>& items) {
    json array = json::array();
    for (const PrefItem& item : items) array.push_back(item);
    // The default handler throws on invalid UTF-8; this one writes a replacement character.
    return QString::fromStdString(array.dump(-1, ' ', false, json::error_handler_t::replace));
}
