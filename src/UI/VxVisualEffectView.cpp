#include "UI/VxVisualEffectView.h"

namespace {

const VxColor kPanelMaterial{QColor(246, 246, 246, 235), QColor(40, 40, 40, 235)};
constexpr qreal kPanelCornerRadius = 10;

}  // namespace

VxVisualEffectView::VxVisualEffectView(QWidget* parent) : VxView(parent) {
    setBackgroundColor(kPanelMaterial);
    setCornerRadius(kPanelCornerRadius);
}
