#include "Util/ApplicationQuit.h"

#include <QCoreApplication>

#include "Util/MainThread.h"

namespace {
// Main thread only: the quit closes the windows there, within QCoreApplication::quit().
bool quitting = false;
}  // namespace

void quitApplication() {
    if (!isMainThread()) {
        postToMain(quitApplication);
        return;
    }
    quitting = true;
    QCoreApplication::quit();
    // A quit that a window refused leaves the others to close as they would.
    quitting = false;
}

bool applicationIsQuitting() { return quitting; }
