#pragma once
// What the dock tile shows for a plugin.
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace SurfaceData {

struct DockData {
    QString title;  // title and detail are kept as shownText() (ShownText.h)
    QString detail;

    // Any object builds one; nothing for a value that is no object.
    static std::optional<DockData> fromJSON(const nlohmann::json& object);

    bool operator==(const DockData&) const = default;
};

}  // namespace SurfaceData
