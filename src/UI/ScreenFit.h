#pragma once
// Keeping a window wholly on the screen that holds it.
#include <QPoint>
#include <QRect>

// The top-left corner nearest to `frame`'s at which it lies inside `area`. A frame
// larger than the area keeps its top-left corner inside, so the title bar stays in reach.
QPoint topLeftInside(const QRect& frame, const QRect& area);
