#pragma once
// One row of a popover list or tab, and how it is drawn.
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "Plugin/SurfaceData/Accessory.h"

namespace SurfaceData {

// How a popover row is drawn, chosen from its accessory.
struct PopOverItemDisplay {
    enum class Kind { mainText, mainImage, switchControl, plain };

    Kind kind = Kind::plain;
    QString title;           // mainText: the accessory's title
    QString url;             // mainImage: the accessory's image address
    float cornerRadius = 0;  // mainImage
    bool isOn = false;       // switchControl

    // The class name of the cell that draws the row, also its reuse identifier.
    QString cellIdentifier() const;

    bool operator==(const PopOverItemDisplay&) const = default;
};

struct PopOverItem {
    QString uniqueID;  // names the row in the click events sent back to the script
    QString title;     // title and detail are kept as shownText() (ShownText.h)
    QString detail;
    QString onClickID;
    std::optional<Accessory> accessory;

    // Nothing when "title" is missing (null counts as present) or the value is no object.
    static std::optional<PopOverItem> fromJSON(const nlohmann::json& object);

    // A switch with a state, else an image, else the accessory's title, else plain.
    PopOverItemDisplay display() const;

    bool operator==(const PopOverItem&) const = default;
};

}  // namespace SurfaceData
