/*
 * Reads the script's part of a mini-window entry and compares two entries by that part alone. The
 * fields owned by the service keep their initial values here.
 */
#include "Plugin/SurfaceData/MiniWinData.h"

#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"
#include "Plugin/SurfaceData/ShownText.h"

namespace SurfaceData {

std::optional<MiniWinData> MiniWinData::fromJSON(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    MiniWinData data;
    JSONFields::read(object, "onClickID", data.onClickID);
    JSONFields::read(object, "uniqueID", data.jsID);
    readShownText(object, "title", data.title);
    readShownText(object, "detail", data.detail);
    JSONFields::read(object, "accessory", data.accessory);
    return data;
}

// A new field read in fromJSON must be added here too, or its changes go unnoticed.
bool MiniWinData::isSameContent(const MiniWinData& other) const {
    return jsID == other.jsID && title == other.title && detail == other.detail && onClickID == other.onClickID &&
           accessory == other.accessory;
}

}  // namespace SurfaceData
