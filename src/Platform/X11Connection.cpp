/*
 * Asks Qt's native interface for the connection; without a QGuiApplication the answer is null as
 * well.
 */
#include "Platform/X11Connection.h"

#include <QGuiApplication>

xcb_connection_t* applicationX11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}
