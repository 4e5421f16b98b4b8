#pragma once
// Dialogs of the application (alerts, file choosers) open above its floating
// windows: the preferences and the mini window stay above ordinary windows, so
// an ordinary dialog would open under them, out of sight, while it holds the
// application modal. Main thread.
class QWidget;

// Before the dialog is first shown: while a floating window of ours is shown the
// dialog floats too, so the window manager puts it on top of them when it opens;
// it is transient for the active window, or else for the floating one, so it
// stays with that window.
void openAboveFloatingWindows(QWidget* dialog);
