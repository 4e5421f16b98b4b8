#pragma once
// The kit's on/off switch: a rounded track with a round knob. Every press toggles it
// at once, tells the owner and then animates the track colour and the knob. A
// disabled switch takes no press and is drawn at kDisabledOpacity.
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

#include "Extension/VxColor.h"
#include "UI/AppearanceWatch.h"

class VxSwitchView : public QWidget {
    Q_OBJECT
  public:
    static constexpr qreal kDisabledOpacity = 0.4;

    explicit VxSwitchView(QWidget* parent = nullptr);

    VxColor offColor = QColor(Qt::gray);
    VxColor onColor = QColor(Qt::green);
    VxColor knobColor = QColor(Qt::white);
    // The state. Writing it shows nothing until applyState() or the next repaint.
    bool isOn = false;
    // Gap between the track's edge and the knob, on every side.
    qreal borderSize = 3.0;
    // Length of the toggle animation, in seconds.
    double duration = 0.2;
    // Told the new state on every toggle, before the animation starts.
    std::function<void(bool)> valueChanged;

    // Shows the current state at once, without animation.
    void applyState();
    // Flips the state as a press does.
    void toggle();

    // The knob at the right end (on) and at the left end (off).
    QRectF onKnobFrame() const;
    QRectF offKnobFrame() const;
    // 0 with the knob at the left end, 1 at the right end; between while animating.
    double knobPosition() const;
    QColor trackColor() const;

    QSize sizeHint() const override { return {38, 22}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    double restingPosition() const { return isOn ? 1.0 : 0.0; }

    QVariantAnimation animation_;
    AppearanceWatch appearance_{[this] { update(); }};
};
