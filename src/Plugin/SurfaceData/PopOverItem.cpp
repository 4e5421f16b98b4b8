/*
 * Reads a popover row from JSON and works out how to draw it. display() reduces the accessory to a
 * kind with the values that kind needs, and cellIdentifier() maps the kind to a cell class.
 */
#include "Plugin/SurfaceData/PopOverItem.h"

#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"
#include "Plugin/SurfaceData/ShownText.h"

namespace SurfaceData {

QString PopOverItemDisplay::cellIdentifier() const {
    switch (kind) {
        case Kind::mainText: return QStringLiteral("MainTextPopUpCell");
        case Kind::mainImage: return QStringLiteral("MainImagePopUpCell");
        case Kind::switchControl: return QStringLiteral("SwitchPopUpCell");
        // Plain leaves the switch for the shared return below. With no default label, compilers
        // can warn when a new Kind is not handled here.
        case Kind::plain: break;
    }
    return QStringLiteral("MiniPopUpCell");
}

std::optional<PopOverItem> PopOverItem::fromJSON(const nlohmann::json& object) {
    if (!object.is_object() || !object.contains("title")) return std::nullopt;
    PopOverItem item;
    JSONFields::read(object, "uniqueID", item.uniqueID);
    readShownText(object, "title", item.title);
    readShownText(object, "detail", item.detail);
    JSONFields::read(object, "onClickID", item.onClickID);
    JSONFields::read(object, "accessory", item.accessory);
    return item;
}

PopOverItemDisplay PopOverItem::display() const {
    using Kind = PopOverItemDisplay::Kind;
    if (!accessory) return {};
    // A "switch" without a state falls through to the checks below: with a title and no image it
    // is drawn as mainText.
    if (accessory->style == QLatin1StringView("switch") && accessory->isOn)
        return {.kind = Kind::switchControl, .isOn = *accessory->isOn};
    if (accessory->imageURL)
        return {.kind = Kind::mainImage,
                .url = *accessory->imageURL,
                .cornerRadius = accessory->imageCornerRadius.value_or(0)};
    if (accessory->title) return {.kind = Kind::mainText, .title = *accessory->title};
    return {};
}

}  // namespace SurfaceData
