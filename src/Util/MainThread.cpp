/*
 * Both functions go through the application object: without one, no thread counts as main. Posted
 * work runs later, even when posted from the main thread.
 */
#include "Util/MainThread.h"

#include <QCoreApplication>
#include <QThread>

bool isMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void postToMain(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
