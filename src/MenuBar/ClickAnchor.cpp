/*
 * Measures how far apart the two points lie, on the screen that holds the pointer.
 */
#include "MenuBar/ClickAnchor.h"

#include <algorithm>
#include <cstdlib>

QPoint clickAnchor(QPoint told, QPoint pointer, const QList<QRect>& screens) {
    const auto screen = std::ranges::find_if(screens, [&](const QRect& area) { return area.contains(pointer); });
    if (screen == screens.end()) return told;
    const QPoint offset = told - pointer;
    // A told (69, 25) with the pointer at (857, 10) is 788 off in x, so the pointer's place is
    // used.
    const bool near = std::abs(offset.x()) <= kClickPointReach && std::abs(offset.y()) <= kClickPointReach;
    return near && screen->contains(told) ? told : pointer;
}
