/*
 * Copies members of a JSON object into typed fields. The readers look a key up through one helper
 * that treats absent and null alike, check the type, then assign, or log and leave the field as it
 * was. Those for plain text, bool and float fields go through the optional ones, so each type
 * check and warning stands in one place.
 */
#include "Plugin/JSONFields.h"

#include <cmath>
#include <limits>

#include "Util/Log.h"

using nlohmann::json;

namespace JSONFields {

namespace {
// The member to read, or nothing when it is absent or null.
const json* member(const json& object, const char* key) {
    // nlohmann's find gives end() for a value that is not an object, so such a value reads as
    // having no members instead of throwing.
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}
}  // namespace

void logIgnored(const char* key, const char* expected) {
    logWarning(
        QStringLiteral("Ignoring \"%1\": expected %2.").arg(QLatin1StringView(key), QLatin1StringView(expected)));
}

bool hasRequiredKeys(const json& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (!object.contains(key)) {
            logError(QLatin1StringView(key) + QStringLiteral(" is required."));
            return false;
        }
    }
    return true;
}

bool requiredKeysAreTexts(const json& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const json* value = member(object, key);
        // An absent or null member passes here; hasRequiredKeys is what reports an absent key.
        if (value != nullptr && !value->is_string()) {
            logError(QLatin1StringView(key) + QStringLiteral(" must be a text."));
            return false;
        }
    }
    return true;
}

QString toQString(const json& text) {
    // get_ref throws when the value is no string, so the readers here check is_string first. The
    // length is passed along, so a NUL inside the text does not cut it short.
    const auto& string = text.get_ref<const std::string&>();
    return QString::fromUtf8(string.data(), static_cast<qsizetype>(string.size()));
}

void read(const json& object, const char* key, std::optional<QString>& field) {
    const json* value = member(object, key);
    if (value == nullptr) return;
    if (value->is_string())
        field = toQString(*value);
    else
        logIgnored(key, "a text");
}

void read(const json& object, const char* key, QString& field) {
    // An empty optional shows afterwards whether a text was found; if not, the caller's default
    // stays.
    std::optional<QString> text;
    read(object, key, text);
    if (text) field = *text;
}

void read(const json& object, const char* key, std::optional<bool>& field) {
    const json* value = member(object, key);
    if (value == nullptr) return;
    if (value->is_boolean())
        field = value->get<bool>();
    else
        logIgnored(key, "true or false");
}

void read(const json& object, const char* key, bool& field) {
    std::optional<bool> flag;
    read(object, key, flag);
    if (flag) field = *flag;
}

void read(const json& object, const char* key, std::optional<float>& field) {
    const json* value = member(object, key);
    if (value == nullptr) return;
    // Converting a double beyond the float range is undefined, so such numbers are refused.
    if (value->is_number()) {
        const double number = value->get<double>();
        // For example 1e39 exceeds the largest float, about 3.4e38, and falls through to the
        // warning; 0.1 passes and is rounded to a float.
        if (std::abs(number) <= double(std::numeric_limits<float>::max())) {
            field = static_cast<float>(number);
            return;
        }
    }
    logIgnored(key, "a number");
}

void read(const json& object, const char* key, float& field) {
    std::optional<float> number;
    read(object, key, number);
    if (number) field = *number;
}

const json* objectMember(const json& object, const char* key) {
    const json* value = member(object, key);
    if (value == nullptr || value->is_object()) return value;
    logIgnored(key, "an object");
    return nullptr;
}

const json* arrayMember(const json& object, const char* key) {
    const json* value = member(object, key);
    if (value == nullptr || value->is_array()) return value;
    logIgnored(key, "a list");
    return nullptr;
}

void read(const json& object, const char* key, QStringList& field) {
    const json* value = member(object, key);
    if (value == nullptr) return;
    if (!value->is_array()) {
        logIgnored(key, "a list of texts");
        return;
    }
    // Built apart and then assigned, so it replaces the field's earlier entries: ["a", 1, "b"]
    // logs once and gives a and b, and an empty array empties the field.
    QStringList list;
    for (const json& element : *value) {
        if (element.is_string())
            list.append(toQString(element));
        else
            logIgnored(key, "texts in the list");
    }
    field = list;
}

}  // namespace JSONFields
