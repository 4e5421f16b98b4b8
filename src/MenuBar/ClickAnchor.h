#pragma once
// Where what a click on a status item opens (its popover or menu) is anchored. Panels
// tell a point with the click: Xfce's and LXQt's the pointer's place on the screen, but
// MATE's a point inside its own applet (`Activate(69, 25)` for an item at x=857), which
// taken as a screen point opens the popover at the screen's left edge.
#include <QList>
#include <QPoint>
#include <QRect>

// How far from the pointer, along either axis, a panel's point may lie and still be
// taken: a point of the clicked item, which is at most a panel's height across.
inline constexpr int kClickPointReach = 64;

// The panel's `told` point where it lies on the screen of `screens` that holds the
// `pointer`, within kClickPointReach of it; else the pointer's place. With the pointer
// on none of them (not known), `told` as it is.
QPoint clickAnchor(QPoint told, QPoint pointer, const QList<QRect>& screens);
