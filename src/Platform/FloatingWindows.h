#pragma once
// The application's floating windows (kept above ordinary windows: the
// preferences, a pinned mini window) and the programs the application hands the
// user to: a folder opened in the file manager, or the chooser the desktop shows
// when it has none, opens an ordinary window, which the floating ones would
// cover. So on a hand-off they step down among ordinary windows, and float again
// once the user is back: the application is activated again, or the user clicks
// or types in one of them. Off X11 nothing changes. Main thread.

// The floating windows shown now step down until the user is back.
void lowerFloatingWindowsUntilActive();
