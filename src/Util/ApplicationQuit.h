#pragma once
// Quitting the application. Before its event loop ends, the application closes
// every window and stays up if one refuses. A window that refuses a close to
// keep its native window for its next showing (it hides instead) asks here
// whether the close is the quit's, and then lets it go.

// Quits as QCoreApplication::quit() does, closing the windows on the main thread
// (called from another, it is queued there).
void quitApplication();

// True while quitApplication() closes the windows.
bool applicationIsQuitting();
