/*
 * Hands key presses that arrive at a window to the handler, whose answer decides whether they stop
 * here.
 */
#include "Mini/MiniEscapeMonitor.h"

MiniEscapeMonitor::MiniEscapeMonitor(std::function<bool(const QWindow&, const QKeyEvent&)> handler)
    : handler_(std::move(handler)) {}

bool MiniEscapeMonitor::eventFilter(QObject* watched, QEvent* event) {
    // Checking for a window first is what makes the cast to QWindow valid.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        return handler_(*static_cast<QWindow*>(watched), *static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}
