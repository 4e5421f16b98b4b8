#pragma once
// X hands a key press to the window under the pointer when that window lies
// inside the focused one. The helper's window lies inside the application's
// focused popover, so with the pointer over the page it would take the keys
// from the application, which decides whether the page has the keyboard and
// forwards them. A window made keyless here lets them pass up to the
// application's window instead. Does nothing off X11.
class QWindow;

void stopTakingKeys(QWindow* window);
