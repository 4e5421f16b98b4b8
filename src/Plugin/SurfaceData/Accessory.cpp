/*
 * Builds an Accessory from a JSON object, sending the display texts through readShownText and the
 * other members through JSONFields::read. No key is required, so {} gives an accessory too.
 */
#include "Plugin/SurfaceData/Accessory.h"

#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"
#include "Plugin/SurfaceData/ShownText.h"

namespace SurfaceData {

std::optional<Accessory> Accessory::fromJSON(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    Accessory accessory;
    JSONFields::read(object, "uniqueID", accessory.uniqueID);
    // Taken as written, with no check against known style words.
    JSONFields::read(object, "style", accessory.style);
    JSONFields::read(object, "isOn", accessory.isOn);
    readShownText(object, "badge", accessory.badge);
    readShownText(object, "title", accessory.title);
    readShownText(object, "detail", accessory.detail);
    readShownText(object, "prefix", accessory.prefix);
    readShownText(object, "postfix", accessory.postfix);
    JSONFields::read(object, "url", accessory.imageURL);
    JSONFields::read(object, "cornerRadius", accessory.imageCornerRadius);
    return accessory;
}

}  // namespace SurfaceData
