/*
 * Builds a PluginConfig from a manifest, stopping early when the plugin's identity is unusable.
 * fromJSONText() parses and passes the value to fromJSON(), which checks the shape, the required
 * keys, their types and then the identifier before it reads the optional members. Past the
 * identifier check nothing refuses the manifest any more.
 */
#include "Plugin/PluginConfig.h"

#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"
#include "Plugin/PluginIdentifier.h"
#include "Plugin/SurfaceData/ShownText.h"
#include "Util/Log.h"

using nlohmann::json;

namespace {

// The first spelling wins; the second is read only while the field is still empty.
void readAddress(const json& object, const char* key, const char* otherSpelling, QString& field) {
    JSONFields::read(object, key, field);
    if (field.isEmpty()) JSONFields::read(object, otherSpelling, field);
}

}  // namespace

std::optional<PluginConfig> PluginConfig::fromJSON(const json& object) {
    if (!object.is_object()) {
        logError(QStringLiteral("A plugin manifest must be a JSON object."));
        return std::nullopt;
    }
    // Presence is checked before type, so a missing key is reported as missing and not as a wrong
    // type.
    if (!JSONFields::hasRequiredKeys(object, {"name", "version", "identifier"})) return std::nullopt;
    if (!JSONFields::requiredKeysAreTexts(object, {"name", "version", "identifier"})) return std::nullopt;

    PluginConfig config;
    config.script.clear();
    SurfaceData::readShownText(object, "name", config.name, kMaxNameLength);
    JSONFields::read(object, "version", config.version);
    JSONFields::read(object, "identifier", config.identifier);
    // An identifier that is still empty after the read is refused here too, since the pattern
    // needs at least one character.
    if (!isSafePluginIdentifier(config.identifier)) {
        logError(QStringLiteral("identifier must be a plain name of letters, digits, \".\", \"_\" and \"-\", of at "
                                "most %1 characters.")
                     .arg(kMaxPluginIdentifierLength));
        return std::nullopt;
    }
    SurfaceData::readShownText(object, "createdBy", config.createdBy, kMaxAuthorLength);
    JSONFields::read(object, "website", config.website);
    readAddress(object, "downloadURL", "downloadUrl", config.downloadURL);
    readAddress(object, "configURL", "configUrl", config.configURL);
    SurfaceData::readShownText(object, "description", config.description, kMaxDescriptionLength);
    JSONFields::read(object, "icon", config.icon);
    JSONFields::read(object, "menuBarIcon", config.menuBarIcon);
    JSONFields::read(object, "autoRun", config.autoRun);
    JSONFields::read(object, "defaultCategory", config.defaultCategory);
    JSONFields::read(object, "keepAlive", config.keepAlive);
    JSONFields::read(object, "script", config.script);
    // An empty "script" gets the same entry script as an absent one; the default was cleared above
    // so that both cases meet here.
    if (config.script.isEmpty()) config.script = QStringLiteral("index.js");
    JSONFields::read(object, "interpreter", config.interpreter);
    JSONFields::read(object, "displayOn", config.displayOn);
    // A null counts as absent and is not logged. Another value that is not an array is logged, and
    // the list stays empty.
    if (const auto preferences = object.find("preferences"); preferences != object.end() && !preferences->is_null()) {
        if (preferences->is_array())
            config.preferences = prefItemsFromJSON(*preferences);
        else
            JSONFields::logIgnored("preferences", "a list of settings");
    }
    JSONFields::read(object, "queryKeywords", config.queryKeywords);
    return config;
}

std::optional<PluginConfig> PluginConfig::fromJSONText(const QByteArray& text) {
    // With exceptions turned off, malformed text parses to a discarded value; that is not an
    // object, so fromJSON() logs it and gives nothing.
    return fromJSON(json::parse(text.constBegin(), text.constEnd(), nullptr, false));
}
