#pragma once
// One user setting a plugin declares in its manifest's "preferences" list, with
// the user's current value. Stored with the plugin row as a JSON array text.
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "Util/EnumNaming.h"

enum class PrefType { text, number, popup, checkbox };

template <>
struct EnumCases<PrefType> {
    static constexpr std::array table{
        std::pair{PrefType::text, std::string_view("text")},
        std::pair{PrefType::number, std::string_view("number")},
        std::pair{PrefType::popup, std::string_view("popup")},
        std::pair{PrefType::checkbox, std::string_view("checkbox")},
    };
};

struct PrefItem {
    // A title reads on a line or two of the settings form; a longer one is cut with "…"
    // as it is read. In UTF-16 units.
    static constexpr qsizetype kMaxTitleLength = 200;

    QString title;
    PrefType type = PrefType::text;
    QString key;
    std::optional<QString> value;         // text; a popup's option index; "1" or "0" for a checkbox
    std::optional<QString> defaultValue;  // the manifest's "default"
    QStringList options;

    // Nothing, with "<key> is required." logged, when "title", "type" or "key" is missing.
    // The title is cut to kMaxTitleLength.
    static std::optional<PrefItem> fromJSON(const nlohmann::json& object);

    // The same setting with the same value: key, value and options are compared;
    // title, type and default take no part. The settings form saves only on a difference.
    bool operator==(const PrefItem& other) const {
        return key == other.key && value == other.value && options == other.options;
    }
};

// Writes "title", "type", "key", "options", and "value" and "default" when present.
void to_json(nlohmann::json& json, const PrefItem& item);

// The "default" member as text: a text as it is, a whole number as its decimal
// text, true and false as "1" and "0" (the checkbox values); anything else gives none.
std::optional<QString> prefDefaultFromJSON(const nlohmann::json& value);

// The items of a JSON array; entries that are not valid items are left out.
QList<PrefItem> prefItemsFromJSON(const nlohmann::json& array);
// The items of a JSON array text; nothing when the text is not a JSON array.
std::optional<QList<PrefItem>> prefItemsFromJSONText(const QString& text);
// The compact JSON array text of the items.
QString prefItemsJSONText(const QList<PrefItem>& items);
