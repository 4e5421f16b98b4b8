/*
 * Keeps the image at its own size and fits it anew at each paint, so a resize needs no new image.
 */
#include "Popover/AspectFillImageView.h"

#include <QPainter>

void AspectFillImageView::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void AspectFillImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull() || width() == 0 || height() == 0) return;
    const QSizeF source = image_.deviceIndependentSize();
    const QSizeF covering = source.scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // A 200×100 image in a 50×50 view covers 100×50, so x is -25.
    const QRectF target(QPointF((width() - covering.width()) / 2, (height() - covering.height()) / 2), covering);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(target, image_);
}
