#include "Platform/FloatingWindows.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "Platform/WindowStates.h"

namespace {

constexpr std::array<const char*, 2> kAbove{"_NET_WM_STATE_ABOVE", nullptr};

QList<QPointer<QWindow>>& loweredWindows() {
    static QList<QPointer<QWindow>> windows;
    return windows;
}

void raiseLoweredWindows(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) return;
    // A window hidden meanwhile floats again when shown: its own flags still say so.
    for (const QPointer<QWindow>& window : std::exchange(loweredWindows(), {})) {
        if (window != nullptr && window->isVisible()) changeWindowStates(window, true, kAbove);
    }
}

}  // namespace

void lowerFloatingWindowsUntilActive() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return;
    static const QMetaObject::Connection following =
        QObject::connect(application, &QGuiApplication::applicationStateChanged, application, raiseLoweredWindows);
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || !window->flags().testFlag(Qt::WindowStaysOnTopHint) ||
            loweredWindows().contains(window)) {
            continue;
        }
        changeWindowStates(window, false, kAbove);
        loweredWindows().append(window);
    }
}
