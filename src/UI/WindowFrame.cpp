/*
 * Asks the native window for its margins and falls back to the assumed ones without a handle or
 * when all four are 0.
 */
#include "UI/WindowFrame.h"

#include <QWidget>
#include <QWindow>

QMargins windowFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QMargins told = handle != nullptr ? handle->frameMargins() : QMargins();
    return told.isNull() ? kAssumedWindowFrame : told;
}
