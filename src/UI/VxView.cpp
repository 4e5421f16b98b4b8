/*
 * Paints an optional rounded fill and border, clips to the same outline through a widget mask, and
 * routes presses and releases to window dragging or a callback. Colours are resolved at paint
 * time, so a switch of appearance needs only the owner's hook and a repaint. The mask is a fixed
 * shape, so it is rebuilt whenever the radius, the masking flag or the size changes.
 */
#include "UI/VxView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "UI/WindowDrag.h"

VxView::VxView(QWidget* parent)
    : QWidget(parent), appearance_([this] {
          if (willUpdateLayerBlock) willUpdateLayerBlock();
          update();
      }) {}

void VxView::setBackgroundColor(std::optional<VxColor> color) {
    backgroundColor_ = std::move(color);
    update();
}

void VxView::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    updateMask();
    update();
}

void VxView::setMasksToBounds(bool masks) {
    masksToBounds_ = masks;
    updateMask();
}

void VxView::setBorderWidth(qreal width) {
    borderWidth_ = width;
    update();
}

void VxView::setBorderColor(std::optional<VxColor> color) {
    borderColor_ = std::move(color);
    update();
}

void VxView::paintEvent(QPaintEvent*) {
    const bool hasBorder = borderWidth_ > 0 && borderColor_;
    if (!backgroundColor_ && !hasBorder) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole bounds, not only the dirty part: a rounded fill must not show seams.
    const QRectF bounds = rect();
    if (backgroundColor_) {
        QPainterPath outline;
        outline.addRoundedRect(bounds, cornerRadius_, cornerRadius_);
        painter.fillPath(outline, backgroundColor_->current());
    }
    if (hasBorder) {
        // A pen is centred on its path, so half the width would fall outside the bounds; a border
        // of 2 is drawn 1 inside the edge.
        const qreal inset = borderWidth_ / 2;
        painter.setPen(QPen(borderColor_->current(), borderWidth_));
        painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), cornerRadius_, cornerRadius_);
    }
}

void VxView::mousePressEvent(QMouseEvent* event) {
    // Dragging is tried first; when it does not take the press, the press can still begin a click.
    if (canMoveWindow && moveWindowOnPress(this, event)) {
        event->accept();
    } else if (mouseUpInsideBlock) {
        event->accept();  // the release only comes back to the widget that took the press
    } else {
        // The default handling ignores the press, which lets it travel on to the parent widget.
        QWidget::mousePressEvent(event);
    }
}

void VxView::mouseReleaseEvent(QMouseEvent* event) {
    if (!mouseUpInsideBlock) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The widget that took the press gets the release even when the pointer has left it, so the
    // position must be checked.
    if (rect().contains(event->position().toPoint())) mouseUpInsideBlock(event);
    event->accept();
}

void VxView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMask();
}

void VxView::updateMask() {
    if (!masksToBounds_) {
        clearMask();
        return;
    }
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    // The region is built from whole-pixel points, so the clipped edge is not antialiased as the
    // painted fill is.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
