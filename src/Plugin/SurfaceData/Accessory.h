#pragma once
// The extra element at the end of a popover row or a mini-window entry: a
// switch, a badge, an image or short texts. Which members a surface draws is
// the surface's choice; style words are matched exactly.
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace SurfaceData {

struct Accessory {
    std::optional<QString> uniqueID;  // names a switch in the value changes sent back to the script
    std::optional<QString> style;
    std::optional<bool> isOn;
    // The texts, badge to postfix, are kept as shownText() (ShownText.h).
    std::optional<QString> badge;
    std::optional<QString> title;
    std::optional<QString> detail;
    std::optional<QString> prefix;
    std::optional<QString> postfix;
    std::optional<QString> imageURL;         // JSON "url"
    std::optional<float> imageCornerRadius;  // JSON "cornerRadius"

    // Any object builds one; nothing for a value that is no object.
    static std::optional<Accessory> fromJSON(const nlohmann::json& object);

    bool operator==(const Accessory&) const = default;
};

}  // namespace SurfaceData
