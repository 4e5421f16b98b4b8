#pragma once
// Reading the members of a plugin JSON object (a manifest, a settings entry)
// into record fields. An absent or null member leaves the field at its
// default; a member of another JSON type is logged and left out, so one odd
// member never spoils the record.
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>

namespace JSONFields {

// Logs "<key> is required." for the first key the object lacks and gives false.
// A member counts as present whatever its value, null included.
bool hasRequiredKeys(const nlohmann::json& object, std::initializer_list<const char*> keys);

// False, with "<key> must be a text." logged, when a required member holds
// neither a text nor null.
bool requiredKeysAreTexts(const nlohmann::json& object, std::initializer_list<const char*> keys);

void read(const nlohmann::json& object, const char* key, QString& field);
void read(const nlohmann::json& object, const char* key, std::optional<QString>& field);
void read(const nlohmann::json& object, const char* key, bool& field);
// Elements that are not texts are left out.
void read(const nlohmann::json& object, const char* key, QStringList& field);

QString toQString(const nlohmann::json& text);

// Logs that a member was left out because its JSON type was not the one expected.
void logIgnored(const char* key, const char* expected);

}  // namespace JSONFields
