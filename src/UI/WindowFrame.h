#pragma once
// The frame a window manager draws around a top-level window: its title bar and borders.
#include <QMargins>

class QWidget;

// Assumed where the frame is not known: a title bar and thin borders as large as
// common window managers draw them, so a window fitted with it fits under most.
inline constexpr QMargins kAssumedWindowFrame{6, 38, 6, 6};

// The frame around `window` as the window manager tells it once the window has been
// shown (on X11 Qt reads `_NET_FRAME_EXTENTS`); kAssumedWindowFrame before that, or
// when the window manager tells none.
QMargins windowFrame(const QWidget& window);
