#pragma once
// The application's own picture, for its windows and alerts.
#include <QImage>

// The window icon when one is set (the chosen Dock tile plugin's tile); otherwise the
// application's mark on its plain tile, so there is always a picture. `side` in points.
QImage applicationIconImage(int side);
