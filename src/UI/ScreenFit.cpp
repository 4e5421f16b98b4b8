/*
 * Computes window positions and sizes from rectangles alone, without touching a window. For
 * placement beside another window, roomOn cuts the screen down to the strip on one side, and
 * placeIn shrinks the window to that strip and sets it against the edge.
 * placeBesideWithoutCovering tries the strips in order of preference and falls back to covering
 * only when all four are empty.
 */
#include "UI/ScreenFit.h"

#include <algorithm>

namespace {

bool isBeside(Qt::Edge side) { return side == Qt::LeftEdge || side == Qt::RightEdge; }

// The part of the screen on that side of `occupied`; empty when there is none.
QRect roomOn(Qt::Edge side, const QRect& occupied, const QRect& area) {
    QRect room = area;
    switch (side) {
        // QRect edges are inclusive: with occupied.left() at 30 the room ends at 29, so the two
        // never share a pixel column.
        case Qt::LeftEdge: room.setRight(std::min(area.right(), occupied.left() - 1)); break;
        case Qt::RightEdge: room.setLeft(std::max(area.left(), occupied.right() + 1)); break;
        case Qt::TopEdge: room.setBottom(std::min(area.bottom(), occupied.top() - 1)); break;
        case Qt::BottomEdge: room.setTop(std::max(area.top(), occupied.bottom() + 1)); break;
    }
    // An occupied window that reaches the screen's edge leaves the rectangle inverted; it becomes
    // an empty one, whose size is 0 by 0.
    return room.isValid() ? room : QRect();
}

// The window cut to the room, against `occupied`'s edge, centred on the anchor
// along that edge as far as the room allows.
QRect placeIn(Qt::Edge side, const QRect& room, const QSize& size, const QRect& anchor) {
    const QSize fitted = size.boundedTo(room.size());
    const auto centred = [](int centre, int length, int low, int high) {
        // Centre 50 and length 20 give 40, but with high at 55 the start is held to 36. The inner
        // max keeps the upper bound from falling below low, which std::clamp requires.
        return std::clamp(centre - length / 2, low, std::max(low, high + 1 - length));
    };
    QPoint origin;
    if (isBeside(side)) {
        origin.setX(side == Qt::RightEdge ? room.left() : room.right() + 1 - fitted.width());
        origin.setY(centred(anchor.center().y(), fitted.height(), room.top(), room.bottom()));
    } else {
        origin.setY(side == Qt::BottomEdge ? room.top() : room.bottom() + 1 - fitted.height());
        origin.setX(centred(anchor.center().x(), fitted.width(), room.left(), room.right()));
    }
    return {origin, fitted};
}

// Widened before multiplying, so large sizes cannot overflow int.
qint64 surface(const QSize& size) { return qint64(size.width()) * size.height(); }

}  // namespace

QRect fittingArea(const QRect& available, qreal devicePixelRatio) {
    return devicePixelRatio > 1 ? available.adjusted(1, 1, -1, -1) : available;
}

QPoint topLeftInside(const QRect& frame, const QRect& area) {
    // The outer max wins when the frame is wider than the area, keeping its left edge inside. With
    // an area of 0 to 99, a frame 30 wide at 80 moves to 70.
    const int x = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    return {x, y};
}

QSize sizeInside(const QSize& wanted, const QSize& least, const QMargins& frame, const QRect& area) {
    // The minimum is applied last so it beats the area, and is itself capped by the wanted size so
    // it never enlarges the window.
    return wanted.boundedTo(area.size().shrunkBy(frame)).expandedTo(least.boundedTo(wanted));
}

QRect placeBesideWithoutCovering(const QSize& size, const QRect& anchor, const QRect& occupied, Qt::Edge preferred,
                                 const QRect& area) {
    const Qt::Edge first = preferred == Qt::LeftEdge ? Qt::LeftEdge : Qt::RightEdge;
    const Qt::Edge other = first == Qt::LeftEdge ? Qt::RightEdge : Qt::LeftEdge;
    const auto room = [&](Qt::Edge side) { return roomOn(side, occupied, area); };
    for (const Qt::Edge side : {first, other}) {
        // Width alone decides here; a window taller than the room is cut in height by placeIn.
        if (room(side).width() >= size.width()) return placeIn(side, room(side), size, anchor);
    }
    const Qt::Edge roomier = room(other).width() > room(first).width() ? other : first;
    // Half is rounded up: a width of 301 needs at least 151.
    if (room(roomier).width() >= (size.width() + 1) / 2) return placeIn(roomier, room(roomier), size, anchor);
    for (const Qt::Edge side : {Qt::BottomEdge, Qt::TopEdge}) {
        if (room(side).height() >= size.height()) return placeIn(side, room(side), size, anchor);
    }
    QRect largest;
    for (const Qt::Edge side : {first, other, Qt::BottomEdge, Qt::TopEdge}) {
        const QRect placed = placeIn(side, room(side), size, anchor);
        // Strictly greater, so on a tie the earlier side stays; an empty room yields surface 0 and
        // is never picked.
        if (surface(placed.size()) > surface(largest.size())) largest = placed;
    }
    if (!largest.isEmpty()) return largest;
    const QSize fitted = size.boundedTo(area.size());
    return {topLeftInside(QRect(QPoint(anchor.right() + 1, anchor.center().y() - fitted.height() / 2), fitted), area),
            fitted};
}
