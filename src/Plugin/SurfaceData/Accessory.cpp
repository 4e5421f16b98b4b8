#include "Plugin/SurfaceData/Accessory.h"

#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"

namespace SurfaceData {

std::optional<Accessory> Accessory::fromJSON(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    Accessory accessory;
    JSONFields::read(object, "uniqueID", accessory.uniqueID);
    JSONFields::read(object, "style", accessory.style);
    JSONFields::read(object, "isOn", accessory.isOn);
    JSONFields::read(object, "badge", accessory.badge);
    JSONFields::read(object, "title", accessory.title);
    JSONFields::read(object, "detail", accessory.detail);
    JSONFields::read(object, "prefix", accessory.prefix);
    JSONFields::read(object, "postfix", accessory.postfix);
    JSONFields::read(object, "url", accessory.imageURL);
    JSONFields::read(object, "cornerRadius", accessory.imageCornerRadius);
    return accessory;
}

}  // namespace SurfaceData
