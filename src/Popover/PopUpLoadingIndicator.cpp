/*
 * Draws an open arc that turns while a timer runs. Each tick advances the shared angle and asks
 * for a repaint, and painting only reads that angle, so a stopped arc keeps its last position.
 */
#include "Popover/PopUpLoadingIndicator.h"

#include <QPainter>

namespace {
constexpr int kFrameMs = 40;
constexpr int kStepDegrees = 24;
constexpr int kArcDegrees = 270;
}  // namespace

PopUpLoadingIndicator::PopUpLoadingIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + kStepDegrees) % 360;
        update();
    });
}

void PopUpLoadingIndicator::setTint(const QColor& color) {
    tint_ = color;
    update();
}

void PopUpLoadingIndicator::startAnimation() { timer_.start(); }

void PopUpLoadingIndicator::stopAnimation() { timer_.stop(); }

void PopUpLoadingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tint_, 1.5, Qt::SolidLine, Qt::RoundCap));
    const QRectF arc = QRectF(rect()).adjusted(2, 2, -2, -2);
    // QPainter takes sixteenths of a degree, counter-clockwise when positive; the minus sign makes
    // the arc turn clockwise.
    painter.drawArc(arc, -angle_ * 16, kArcDegrees * 16);
}
