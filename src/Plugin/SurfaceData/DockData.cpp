/*
 * Reads the dock tile's two texts from a JSON object; neither key is required, so {} gives a
 * DockData as well.
 */
#include "Plugin/SurfaceData/DockData.h"

#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"
#include "Plugin/SurfaceData/ShownText.h"

namespace SurfaceData {

std::optional<DockData> DockData::fromJSON(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    DockData data;
    readShownText(object, "title", data.title);
    readShownText(object, "detail", data.detail);
    return data;
}

}  // namespace SurfaceData
