#include "Plugin/SurfaceData/DockData.h"

#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"

namespace SurfaceData {

std::optional<DockData> DockData::fromJSON(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    DockData data;
    JSONFields::read(object, "title", data.title);
    JSONFields::read(object, "detail", data.detail);
    return data;
}

}  // namespace SurfaceData
