#pragma once
#include <QImage>
#include <QPainter>
#include <QRectF>

// Draws `image` centred in `bounds`, scaled down to fit when it is larger, never scaled up.
inline void drawImageFitted(QPainter& painter, const QRectF& bounds, const QImage& image) {
    if (image.isNull()) return;
    QSizeF target = image.deviceIndependentSize();
    if (target.width() > bounds.width() || target.height() > bounds.height()) {
        target.scale(bounds.size(), Qt::KeepAspectRatio);
    }
    QRectF frame(QPointF(0, 0), target);
    frame.moveCenter(bounds.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, image);
}
