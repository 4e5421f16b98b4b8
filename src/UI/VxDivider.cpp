/*
 * Paints a line one device pixel high at the top of a widget one logical pixel high.
 */
#include "UI/VxDivider.h"

#include <QPainter>

VxDivider::VxDivider(QWidget* parent) : QWidget(parent), fillColor_(VxColor::named(u"FG_6").value_or(QColor(Qt::red))) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VxDivider::setFillColor(VxColor color) {
    fillColor_ = std::move(color);
    update();
}

void VxDivider::paintEvent(QPaintEvent*) {
    // At a pixel ratio of 2 the height is 0.5.
    QPainter(this).fillRect(QRectF(0, 0, width(), lineHeight()), fillColor_.current());
}
