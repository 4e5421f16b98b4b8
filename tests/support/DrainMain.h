#pragma once
// Runs what other threads queued for the main thread, and what that work queued in turn.
#include <QCoreApplication>

inline void drainMain() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
