/*
 * Draws a switch from a single number, knobPosition(), which drives both the knob's place and the
 * track's colour. A press flips isOn, tells the owner and runs an animation from the position
 * shown to the new resting one; each animation step only asks for a repaint. Outside an animation
 * the number comes straight from isOn.
 */
#include "UI/VxSwitchView.h"

#include <QMouseEvent>
#include <QPainter>

VxSwitchView::VxSwitchView(QWidget* parent) : QWidget(parent) {
    animation_.setEasingCurve(QEasingCurve::InOutQuad);
    // The animated value is not passed along; painting reads it through knobPosition().
    connect(&animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QRectF VxSwitchView::onKnobFrame() const {
    const qreal diameter = height() - 2 * borderSize;
    // At the hinted 38 by 22 with a gap of 3 the diameter is 16, so the knob's left edge is at 19
    // when on and at 3 when off.
    return {width() - diameter - borderSize, borderSize, diameter, diameter};
}

QRectF VxSwitchView::offKnobFrame() const {
    const qreal diameter = height() - 2 * borderSize;
    return {borderSize, borderSize, diameter, diameter};
}

double VxSwitchView::knobPosition() const {
    // A stopped animation keeps its last value, which may no longer match isOn, so it counts only
    // while running.
    return animation_.state() == QAbstractAnimation::Running ? animation_.currentValue().toDouble() : restingPosition();
}

QColor VxSwitchView::trackColor() const {
    const QColor off = offColor.current();
    const QColor on = onColor.current();
    const double t = knobPosition();
    const auto mix = [t](float from, float to) { return float(from + (to - from) * t); };
    return QColor::fromRgbF(mix(off.redF(), on.redF()), mix(off.greenF(), on.greenF()), mix(off.blueF(), on.blueF()),
                            mix(off.alphaF(), on.alphaF()));
}

void VxSwitchView::applyState() {
    animation_.stop();
    update();
}

void VxSwitchView::toggle() {
    // The animation starts from what is shown now, so a press mid-way turns back smoothly.
    const double shown = knobPosition();
    isOn = !isOn;
    applyState();
    // The owner already reads the new isOn here, and the position to animate from was saved before
    // applyState() stopped the animation.
    if (valueChanged) valueChanged(isOn);
    animation_.setStartValue(shown);
    animation_.setEndValue(restingPosition());
    animation_.setDuration(int(duration * 1000));
    animation_.start();
}

void VxSwitchView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Faded while disabled, so it never passes for a switch that is merely off.
    if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    painter.setBrush(trackColor());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);

    const QRectF off = offKnobFrame();
    QRectF knob = off;
    // Halfway, with ends at 3 and 19, the left edge lies at 3 + 16 * 0.5 = 11.
    knob.moveLeft(off.left() + (onKnobFrame().left() - off.left()) * knobPosition());
    painter.setBrush(knobColor.current());
    painter.drawEllipse(knob);
}

void VxSwitchView::mousePressEvent(QMouseEvent* event) {
    toggle();
    event->accept();
}
