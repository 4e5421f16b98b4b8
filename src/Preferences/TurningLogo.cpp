/*
 * A repeating animation from 0 to 360 degrees sets the angle and asks for a repaint; showing the
 * widget starts it and hiding stops it.
 */
#include "Preferences/TurningLogo.h"

#include <QPainter>

TurningLogo::TurningLogo(int side, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    turn_.setStartValue(0.0);
    turn_.setEndValue(360.0);
    turn_.setDuration(kTurnMs);
    turn_.setLoopCount(-1);
    connect(&turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        angle_ = value.toReal();
        update();
    });
}

void TurningLogo::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void TurningLogo::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Rotation is about the origin, so the origin moves to the centre and back: with a side of 40,
    // by 20 and then by -20 both ways.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle_);
    painter.translate(-width() / 2.0, -height() / 2.0);
    painter.drawImage(rect(), image_);
}

void TurningLogo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    angle_ = 0;
    turn_.start();
}

void TurningLogo::hideEvent(QHideEvent* event) {
    // Nobody sees it turn; it would only keep the main thread busy.
    turn_.stop();
    QWidget::hideEvent(event);
}
