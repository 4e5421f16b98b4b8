#pragma once
// What a plugin's menu-bar item shows: up to two lines of text and an icon,
// and whether the script wants the item's clicks.
#include <QString>
#include <Qt>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

struct WPlugin;

namespace SurfaceData {

struct MenuBarText {
    QString text;  // kept as shownText() (ShownText.h)
    bool useMonospaceFont = false;
    // "left", "right", "center" or "justify", exactly; anything else is left.
    Qt::AlignmentFlag alignment = Qt::AlignLeft;

    // Any object builds one; nothing for a value that is no object.
    static std::optional<MenuBarText> fromJSON(const nlohmann::json& object);

    bool operator==(const MenuBarText&) const = default;
};

struct MenuBarData {
    std::shared_ptr<const WPlugin> plugin;  // set by the menu-bar service
    std::optional<qint64> pluginID;         // set by the menu-bar service
    std::optional<MenuBarText> title;
    std::optional<MenuBarText> detail;
    std::optional<QString> icon;  // relative to the plugin folder; shown instead of the plugin's icon
    QString jsID;                 // JSON "uniqueID"; names the item in its click events
    bool registeredOnClick = false;

    // Any object builds one; nothing for a value that is no object.
    static std::optional<MenuBarData> fromJSON(const nlohmann::json& object);

    // The plugin row compares by identity: the service hands out one row object
    // per plugin until the plugin list changes.
    bool operator==(const MenuBarData&) const = default;
};

}  // namespace SurfaceData
