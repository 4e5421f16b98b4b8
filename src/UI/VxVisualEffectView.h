#pragma once
// The translucent, rounded background of panels and popovers. The window that holds
// it needs a translucent background (Qt::WA_TranslucentBackground) for the
// desktop to show through; the compositor may blur it, we only paint the tint.
#include "UI/VxView.h"

class VxVisualEffectView : public VxView {
    Q_OBJECT
  public:
    explicit VxVisualEffectView(QWidget* parent = nullptr);
};
