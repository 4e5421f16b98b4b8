#pragma once
// Keeping a window wholly on the screen that holds it, and out of another's way.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// The part of a screen's available area `available` (in the application's pixels, at
// `devicePixelRatio` of the screen's own) that lies wholly inside the area the screen
// tells in its own pixels. Scaled, the area's place and size are each rounded to whole
// pixels of the application, by up to half a pixel either way: a pixel less on each side
// keeps a window fitted to it from running a screen pixel or two past the area.
QRect fittingArea(const QRect& available, qreal devicePixelRatio);

// The top-left corner nearest to `frame`'s at which it lies inside `area`. A frame
// larger than the area keeps its top-left corner inside, so the title bar stays in reach.
QPoint topLeftInside(const QRect& frame, const QRect& area);

// The size of a window that wants `wanted` on the screen `area`: as wanted where the area
// holds it with the window manager's `frame` around it, else as large as the area holds,
// but never under `least` (a window that cannot shrink further runs past the area).
QSize sizeInside(const QSize& wanted, const QSize& least, const QMargins& frame, const QRect& area);

// Where a window of `size` goes on the screen `area` without covering `occupied`, the
// window it belongs to, level with `anchor` (a part of `occupied`, such as a row):
// beside `occupied` on the `preferred` side (left or right) where it fits, else on the
// other side; else narrower, on the roomier side, down to half its width; else below
// or above, where it fits; else the largest part of it that fits on any of the four
// sides. It is never taller or wider than the screen. Only a screen that `occupied`
// leaves no room on at all gets the window over it, beside the anchor.
QRect placeBesideWithoutCovering(const QSize& size, const QRect& anchor, const QRect& occupied, Qt::Edge preferred,
                                 const QRect& area);
