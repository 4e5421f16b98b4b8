#pragma once
// The application's floating windows (kept above ordinary windows: the
// preferences, a pinned mini window) and the windows they would cover: the
// programs the application hands the user to (a folder opened in the file
// manager, or the chooser the desktop shows when it has none) and the ordinary
// windows of its own the user opens (the console). Those come in front: the
// floating ones step down among ordinary windows, and float again once the user
// is back in one of them (clicks or types in it). Off X11 nothing changes. Main thread.
class QWindow;

// On a hand-off: the floating windows shown now step down until the user is back, or
// the application is activated again.
void lowerFloatingWindowsUntilActive();

// Before `front`, an ordinary window of the application, is raised and given the
// keyboard: the floating windows shown now step down until the user is back in one of
// them, or `front` is hidden or gone; so `front` is not shown, and typed into, under them.
void lowerFloatingWindowsBelow(QWindow* front);
