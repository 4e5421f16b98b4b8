#pragma once
// The content of a plugin's popover: a list of rows, tabs of rows, or a web page.
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "Plugin/SurfaceData/PopOverItem.h"
#include "Util/EnumNaming.h"

struct WPlugin;

namespace SurfaceData {

enum class PopoverType { list, tabs, webView };

}  // namespace SurfaceData

template <>
struct EnumCases<SurfaceData::PopoverType> {
    static constexpr std::array table{
        std::pair{SurfaceData::PopoverType::list, std::string_view("list")},
        std::pair{SurfaceData::PopoverType::tabs, std::string_view("tabs")},
        std::pair{SurfaceData::PopoverType::webView, std::string_view("webView")},
    };
};

namespace SurfaceData {

struct PopOverTab {
    QString title;  // kept as shownText() (ShownText.h)
    QList<PopOverItem> data;

    // Nothing when "title" is missing (null counts as present) or the value is no object.
    static std::optional<PopOverTab> fromJSON(const nlohmann::json& object);

    bool operator==(const PopOverTab&) const = default;
};

// The page of a web popover. Colours, size limits and where the page may come
// from are checked by the web popover when it shows the page.
struct PopOverWebViewData {
    QString url;
    QString backgroundColor;
    float backgroundAlpha = 1.0F;
    QString foregroundColor;
    float foregroundAlpha = 1.0F;
    float width = 0;   // points
    float height = 0;  // points
    bool hideStatusBar = false;

    // Nothing when "url" is missing (null counts as present) or the value is no object.
    static std::optional<PopOverWebViewData> fromJSON(const nlohmann::json& object);

    bool operator==(const PopOverWebViewData&) const = default;
};

struct PopOver {
    QString uniqueID;
    PopoverType type = PopoverType::list;
    // Only the member that `type` names is filled from "data".
    QList<PopOverItem> listData;
    std::optional<PopOverWebViewData> webViewData;
    QList<PopOverTab> tabsData;
    std::shared_ptr<const WPlugin> plugin;  // set by the popover service
    double lastUpdatedTime = 0;             // seconds since 1970, set by the popover service

    // Nothing when "type" or "data" is missing (null counts as present) or the
    // value is no object. A "type" naming no kind is logged and read as a list.
    static std::optional<PopOver> fromJSON(const nlohmann::json& object);

    // The tabs a popover keeps. Each is a button of the strip, which scrolls sideways
    // under a popover 320 points wide: a hundred are already far more than anyone looks
    // through, and are made in milliseconds, where tens of thousands held the main thread
    // for seconds at each opening.
    static constexpr qsizetype kMaxTabs = 100;
    // Leaves out the tabs after the first kMaxTabs; gives how many went.
    qsizetype leaveOutTabsBeyondBound();
};

}  // namespace SurfaceData
