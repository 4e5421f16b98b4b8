#pragma once
// Reading the members of a plugin JSON object (a manifest, a settings entry)
// into record fields. An absent or null member leaves the field at its
// default; a member of another JSON type is logged and left out, so one odd
// member never spoils the record.
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>

namespace JSONFields {

// Logs that a member was left out because its JSON type was not the one expected.
void logIgnored(const char* key, const char* expected);

// Logs "<key> is required." for the first key the object lacks and gives false.
// A member counts as present whatever its value, null included.
bool hasRequiredKeys(const nlohmann::json& object, std::initializer_list<const char*> keys);

// False, with "<key> must be a text." logged, when a required member holds
// neither a text nor null.
bool requiredKeysAreTexts(const nlohmann::json& object, std::initializer_list<const char*> keys);

void read(const nlohmann::json& object, const char* key, QString& field);
void read(const nlohmann::json& object, const char* key, std::optional<QString>& field);
void read(const nlohmann::json& object, const char* key, bool& field);
void read(const nlohmann::json& object, const char* key, std::optional<bool>& field);
// Any JSON number that a float can hold; larger ones are left out like other types.
void read(const nlohmann::json& object, const char* key, float& field);
void read(const nlohmann::json& object, const char* key, std::optional<float>& field);
// Elements that are not texts are left out.
void read(const nlohmann::json& object, const char* key, QStringList& field);

// The member when it is a JSON object or array; nothing when it is absent or
// null, and nothing, logged, when it holds another type.
const nlohmann::json* objectMember(const nlohmann::json& object, const char* key);
const nlohmann::json* arrayMember(const nlohmann::json& object, const char* key);

// Nested records: a type with `static std::optional<Record> fromJSON(const json&)`.
// A member that is no object leaves the field absent; list elements that are no
// object or build no record are left out, so one bad row never spoils the rest.
template <typename Record>
void read(const nlohmann::json& object, const char* key, std::optional<Record>& field) {
    if (const nlohmann::json* value = objectMember(object, key)) field = Record::fromJSON(*value);
}

template <typename Record>
void read(const nlohmann::json& object, const char* key, QList<Record>& field) {
    const nlohmann::json* list = arrayMember(object, key);
    if (list == nullptr) return;
    for (const nlohmann::json& element : *list) {
        if (!element.is_object()) {
            logIgnored(key, "objects in the list");
            continue;
        }
        if (auto record = Record::fromJSON(element)) field.append(std::move(*record));
    }
}

QString toQString(const nlohmann::json& text);

}  // namespace JSONFields
