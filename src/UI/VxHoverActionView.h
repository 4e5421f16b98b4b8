#pragma once
// A view that publishes whether the pointer is inside it.
#include "UI/VxView.h"
#include "Util/Rx/Relay.h"

class VxHoverActionView : public VxView {
    Q_OBJECT
  public:
    explicit VxHoverActionView(QWidget* parent = nullptr);

    rx::Relay<bool> isMouseIn{false};

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
