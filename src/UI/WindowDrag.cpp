/*
 * Starts a system move from a left-button press, and returns false for other buttons or while the
 * window has no native handle.
 */
#include "UI/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

bool moveWindowOnPress(QWidget* view, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return false;
    QWindow* handle = view->window()->windowHandle();
    return handle != nullptr && handle->startSystemMove();
}
