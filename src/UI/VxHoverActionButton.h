#pragma once
// A button that also clicks itself when the pointer rests on it for a short cushion,
// so that hovering a tab switches to it. A pointer that only passes over does nothing.
#include <QPushButton>
#include <QTimer>

class VxHoverActionButton : public QPushButton {
    Q_OBJECT
  public:
    static constexpr int kHoverCushionMs = 50;

    explicit VxHoverActionButton(QWidget* parent = nullptr);

    // Whether a hover click is waiting for the cushion to pass.
    bool isHoverPending() const { return hoverCushionTimer_.isActive(); }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QTimer hoverCushionTimer_;
};
