#include "UI/FloatingDialogs.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

// A shown window the window manager keeps above ordinary ones and that takes the
// keyboard: not a popover, a menu or a tip.
bool floats(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && (type == Qt::Window || type == Qt::Tool) &&
           flags.testFlag(Qt::WindowStaysOnTopHint) && !flags.testFlag(Qt::WindowDoesNotAcceptFocus) &&
           !flags.testFlag(Qt::X11BypassWindowManagerHint);
}

// The preferences before the mini window's panel, when both are shown.
QWidget* floatingWindow(const QWidget* besides) {
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == besides || !floats(window)) continue;
        if (window->windowType() == Qt::Window) return window;
        found = window;
    }
    return found;
}

}  // namespace

void openAboveFloatingWindows(QWidget* dialog) {
    QWidget* floating = floatingWindow(dialog);
    // Set before the native window is made, which a change of flags would make again.
    if (floating != nullptr) dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    QWidget* owner = QApplication::activeWindow();
    if (owner == nullptr || owner == dialog) owner = floating;
    if (owner == nullptr || owner->windowHandle() == nullptr) return;
    dialog->winId();  // makes the dialog's native window, so it can name its owner before showing
    dialog->windowHandle()->setTransientParent(owner->windowHandle());
}
