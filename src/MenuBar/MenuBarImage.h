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

// The texts alone (no icon) in a square of `side` pixels, for panels that squeeze
// every picture into a square and show no label: the composition above at the
// square's height (a lone title too wide for one line is split in two lines at a
// space), shrunk to fit its width, but never below a readable size; a text too
// long for that is cut at the right. Null when there is no text to draw.
QImage composeMenuBarTile(const MenuBarImageParts& parts, int side);
