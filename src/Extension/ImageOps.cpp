/*
 * Redraws or crops QImages into new ones. Circle cropping and tinting paint on a transparent
 * canvas with the source's device pixel ratio, so their geometry is in points; resizing paints in
 * plain pixels. Cropping and tinting check for a null image first and answer with nothing or a
 * null image.
 */
#include "Extension/ImageOps.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Beyond this the raster engine cannot paint and the allocation alone is a risk.
constexpr double kMaxSide = 32767;

QImage transparentLike(const QImage& image) {
    QImage canvas(image.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(image.devicePixelRatio());
    canvas.fill(Qt::transparent);
    return canvas;
}

QRectF pointRect(const QImage& image) { return {QPointF(0, 0), image.deviceIndependentSize()}; }

}  // namespace

std::optional<QImage> resized(const QImage& image, QSizeF size) {
    // Truncating comes before the range check, so 0.9 becomes 0 and is refused. NaN and infinity
    // pass through trunc unchanged and fail the next test.
    const double width = std::trunc(size.width());
    const double height = std::trunc(size.height());
    if (!std::isfinite(width) || !std::isfinite(height)) return std::nullopt;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;

    // The casts are defined only because the range was checked above.
    QImage canvas(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return std::nullopt;
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Source mode writes the scaled pixels with their alpha instead of blending them with the
    // canvas.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, width, height), image, QRectF(image.rect()));
    return canvas;
}

std::optional<QImage> croppedToSquare(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    const int side = std::min(image.width(), image.height());
    // A 101 x 50 picture gives side 50 and left edge 51 / 2 = 25; the odd spare pixel is lost on
    // the right.
    QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    if (square.isNull()) return std::nullopt;
    square.setDevicePixelRatio(image.devicePixelRatio());
    return square;
}

QImage circleCropped(const QImage& image) {
    if (image.isNull()) return {};
    QImage canvas = transparentLike(image);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath oval;
    // The painter scales points to pixels by the canvas's ratio, so the oval must be given in
    // points too.
    oval.addEllipse(pointRect(image));
    painter.setClipPath(oval);
    painter.drawImage(QPointF(0, 0), image);
    return canvas;
}

QImage tinted(const QImage& image, const QColor& color) {
    if (image.isNull()) return {};
    QImage silhouette = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends this painter before the silhouette is itself drawn from.
        QPainter painter(&silhouette);
        // SourceAtop paints in proportion to the alpha already there and leaves that alpha as it
        // was.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor opaque = color;
        // A translucent fill would let the old colours show through, so the colour's alpha waits
        // for the second pass.
        opaque.setAlphaF(1.0f);
        painter.fillRect(pointRect(image), opaque);
    }
    QImage canvas = transparentLike(image);
    QPainter painter(&canvas);
    // A pixel of alpha 0.5 tinted with a colour of alpha 0.5 ends at 0.25.
    painter.setOpacity(color.alphaF());
    painter.drawImage(QPointF(0, 0), silhouette);
    return canvas;
}
