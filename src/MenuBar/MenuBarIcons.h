#pragma once
// The two built-in pictures of the status items, in pixels of `scale`: the
// application's own icon, and the mark of a plugin that shows no icon of its own.
// Made once per scale; main thread.
#include <QImage>

// 18 x 18 points.
QImage defaultMenuBarIcon(qreal scale);
// 16 x 16 points: half the size of its drawing.
QImage errorMenuBarIcon(qreal scale);
