/*
 * Ties how opaque a panel is to whether the window manager blurs behind it, so fill and blur
 * request follow the same test.
 */
#include "UI/PanelBackdrop.h"

#include <QWidget>

#include "Platform/WindowBlur.h"

QColor panelFill(QColor color, qreal translucency, bool blurred) {
    // With blur, alpha 0.8 at translucency 0.5 gives 0.4; without it, even a translucent colour
    // becomes 1.0.
    color.setAlphaF(blurred ? color.alphaF() * translucency : 1.0);
    return color;
}

VxColor panelFill(const VxColor& color, qreal translucency) {
    const bool blurred = panelBackdropIsBlurred();
    return VxColor(panelFill(color.resolved(Appearance::light), translucency, blurred),
                   panelFill(color.resolved(Appearance::dark), translucency, blurred));
}

bool panelBackdropIsBlurred() { return windowManagerBlursBehind(); }

void blurBehindIfSupported(QWidget* window) {
    if (window != nullptr && window->isWindow() && panelBackdropIsBlurred()) requestBlurBehind(window->winId());
}
