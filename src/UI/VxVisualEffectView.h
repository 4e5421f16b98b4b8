#pragma once
// The rounded background of panels and popovers: translucent where the window
// manager blurs behind (UI/PanelBackdrop.h), else opaque. The window that holds it
// needs a translucent background (Qt::WA_TranslucentBackground) for the corners.
#include "UI/VxView.h"

class VxVisualEffectView : public VxView {
    Q_OBJECT
  public:
    explicit VxVisualEffectView(QWidget* parent = nullptr);
};
