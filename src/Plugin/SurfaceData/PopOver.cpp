/*
 * Builds popover content from a plugin's JSON. Each fromJSON refuses a value that lacks its
 * required members, then fills a default-made struct one member at a time. PopOver::fromJSON
 * settles the kind before it touches "data", because the kind decides which member receives it.
 */
#include "Plugin/SurfaceData/PopOver.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"
#include "Plugin/SurfaceData/ShownText.h"

namespace SurfaceData {

std::optional<PopOverTab> PopOverTab::fromJSON(const nlohmann::json& object) {
    if (!object.is_object() || !object.contains("title")) return std::nullopt;
    PopOverTab tab;
    readShownText(object, "title", tab.title);
    JSONFields::read(object, "data", tab.data);
    return tab;
}

std::optional<PopOverWebViewData> PopOverWebViewData::fromJSON(const nlohmann::json& object) {
    if (!object.is_object() || !object.contains("url")) return std::nullopt;
    PopOverWebViewData page;
    JSONFields::read(object, "url", page.url);
    JSONFields::read(object, "backgroundColor", page.backgroundColor);
    JSONFields::read(object, "backgroundAlpha", page.backgroundAlpha);
    JSONFields::read(object, "foregroundColor", page.foregroundColor);
    JSONFields::read(object, "foregroundAlpha", page.foregroundAlpha);
    JSONFields::read(object, "width", page.width);
    JSONFields::read(object, "height", page.height);
    JSONFields::read(object, "hideStatusBar", page.hideStatusBar);
    return page;
}

std::optional<PopOver> PopOver::fromJSON(const nlohmann::json& object) {
    if (!object.is_object() || !object.contains("type") || !object.contains("data")) return std::nullopt;
    PopOver popover;
    QString typeName;
    JSONFields::read(object, "type", typeName);
    // An empty name is passed over without a log entry. In that case, as with an unknown name,
    // popover.type keeps its default, list.
    if (const auto type = enumFromCaseName<PopoverType>(typeName))
        popover.type = *type;
    else if (!typeName.isEmpty())
        JSONFields::logIgnored("type", "list, tabs or webView");
    JSONFields::read(object, "uniqueID", popover.uniqueID);
    // With "tabs" as type, "data" goes to tabsData, while listData stays empty and webViewData
    // unset.
    switch (popover.type) {
        case PopoverType::list: JSONFields::read(object, "data", popover.listData); break;
        case PopoverType::tabs: JSONFields::read(object, "data", popover.tabsData); break;
        case PopoverType::webView: JSONFields::read(object, "data", popover.webViewData); break;
    }
    return popover;
}

qsizetype PopOver::leaveOutTabsBeyondBound() {
    // The size is signed, so the difference may fall below zero: 40 tabs give max(0, -60) = 0 and
    // stay untouched, 130 give 30 and are cut to 100.
    const qsizetype over = std::max<qsizetype>(0, tabsData.size() - kMaxTabs);
    if (over > 0) tabsData.resize(kMaxTabs);
    return over;
}

}  // namespace SurfaceData
