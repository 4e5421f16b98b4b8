#pragma once
// The picture of a plugin's status item: its icon, then its title on one line,
// or its title above its detail in smaller type. Sizes are in points; the image
// holds pixels at `scale` points per pixel and carries that device pixel ratio.
#include <QImage>
#include <optional>

#include "Plugin/SurfaceData/MenuBarData.h"

struct MenuBarImageParts {
    std::optional<SurfaceData::MenuBarText> title;
    std::optional<SurfaceData::MenuBarText> detail;
    QImage icon;  // at the same scale; null for none
};

struct MenuBarComposition {
    QImage image;  // null when there is nothing to draw
    // The image's width in points: the icon's width, plus the text's and 2 points after it.
    qreal contentLength = 0;
};

// A detail without a title draws nothing; an empty title with a detail leaves the upper line empty.
MenuBarComposition composeMenuBarImage(const MenuBarImageParts& parts, qreal height, qreal scale);
