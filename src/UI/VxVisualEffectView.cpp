/*
 * Sets the panel look once, in the constructor: a fill that panelFill() derives from a colour pair
 * and an opacity, and rounded corners.
 */
#include "UI/VxVisualEffectView.h"

#include "UI/PanelBackdrop.h"

namespace {

const VxColor kPanelMaterial{QColor(246, 246, 246), QColor(40, 40, 40)};
// Alpha 235 of 255, about 92 % opaque.
constexpr qreal kPanelTranslucency = 235.0 / 255.0;
constexpr qreal kPanelCornerRadius = 10;

}  // namespace

VxVisualEffectView::VxVisualEffectView(QWidget* parent) : VxView(parent) {
    setBackgroundColor(panelFill(kPanelMaterial, kPanelTranslucency));
    setCornerRadius(kPanelCornerRadius);
}
