#pragma once
// How panels and popovers show what lies behind them. They are translucent only
// where the window manager blurs behind them: unblurred, a document behind would
// show through the rows and make them unreadable, so there they are opaque.
#include <QColor>

#include "Extension/VxColor.h"

class QWidget;

// `color` with its alpha scaled by `translucency` when the backdrop is blurred, else opaque.
QColor panelFill(QColor color, qreal translucency, bool blurred);
// The same for both appearances, for this window manager.
VxColor panelFill(const VxColor& color, qreal translucency);
// Whether this window manager blurs behind panels (asked afresh each time).
bool panelBackdropIsBlurred();
// Asks the window manager to blur behind the window where it does; call once the window exists.
void blurBehindIfSupported(QWidget* window);
