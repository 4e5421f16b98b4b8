#pragma once
// A plugin's entry in the mini window. The script fills the content; the
// mini-window service fills the plugin, its row number and the position.
#include <QString>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "Plugin/SurfaceData/Accessory.h"

struct WPlugin;

namespace SurfaceData {

struct MiniWinData {
    std::shared_ptr<const WPlugin> plugin;
    std::optional<qint64> pluginID;  // the plugin row's dbID
    std::optional<qint64> miniID;    // the stored entry's key
    qint64 miniIndex = 0;            // display position
    QString onClickID;
    QString jsID;   // JSON "uniqueID"
    QString title;  // title and detail are kept as shownText() (ShownText.h)
    QString detail;
    std::optional<Accessory> accessory;

    // Any object builds one; nothing for a value that is no object.
    static std::optional<MiniWinData> fromJSON(const nlohmann::json& object);

    // Whether both show the same thing: the script's fields are compared, the
    // service's (plugin, row numbers, position) are not.
    bool isSameContent(const MiniWinData& other) const;
};

}  // namespace SurfaceData
