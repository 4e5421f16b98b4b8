#pragma once
// The root view of every popover page: tells whether the pointer is inside
// (a delayed close waits while it is) and keeps the page's background view
// behind everything, covering the whole page.
#include <QPointer>
#include <QWidget>

#include "UI/VxPanel.h"
#include "Util/Rx/Relay.h"

class VxPopUpView : public QWidget, public PopoverFirstResponderStealingSuppression {
    Q_OBJECT
  public:
    explicit VxPopUpView(QWidget* parent = nullptr);

    rx::Relay<bool> isMouseIn{false};

    QWidget* maskView() const { return maskView_; }
    void setMaskView(QWidget* view);

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPointer<QWidget> maskView_;
};
