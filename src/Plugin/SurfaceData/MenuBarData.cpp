/*
 * Builds the menu-bar item and its text lines from JSON objects. Neither type requires a key, and
 * the plugin and its row number are left unset here for the service to fill.
 */
#include "Plugin/SurfaceData/MenuBarData.h"

#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"
#include "Plugin/SurfaceData/ShownText.h"

namespace SurfaceData {

namespace {
// The match is case-sensitive: "Right" falls through to left, as does an empty name.
Qt::AlignmentFlag alignmentNamed(const QString& name) {
    if (name == QLatin1StringView("right")) return Qt::AlignRight;
    if (name == QLatin1StringView("center")) return Qt::AlignHCenter;
    if (name == QLatin1StringView("justify")) return Qt::AlignJustify;
    return Qt::AlignLeft;
}
}  // namespace

std::optional<MenuBarText> MenuBarText::fromJSON(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    MenuBarText line;
    readShownText(object, "text", line.text);
    JSONFields::read(object, "useMonospaceFont", line.useMonospaceFont);
    // Starts empty, so without an alignment word the line ends up left-aligned.
    QString alignment;
    JSONFields::read(object, "alignment", alignment);
    line.alignment = alignmentNamed(alignment);
    return line;
}

std::optional<MenuBarData> MenuBarData::fromJSON(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    MenuBarData data;
    // Title and detail are MenuBarText values, each with its own font and alignment, unlike the
    // plain strings in DockData.
    JSONFields::read(object, "title", data.title);
    JSONFields::read(object, "detail", data.detail);
    JSONFields::read(object, "icon", data.icon);
    JSONFields::read(object, "uniqueID", data.jsID);
    JSONFields::read(object, "registeredOnClick", data.registeredOnClick);
    return data;
}

}  // namespace SurfaceData
