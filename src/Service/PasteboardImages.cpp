/*
 * Cuts and shrinks pictures in memory and never enlarges one.
 */
#include "Service/PasteboardImages.h"

namespace PasteboardImages {

QImage thumbnail(const QImage& image) {
    if (image.isNull()) return {};
    const int side = std::min(image.width(), image.height());
    // A 300 × 500 picture has side 300, cut from (0, 100).
    const QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    if (side <= kSide) return square;
    return square.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage icon(const QImage& image) {
    // 400 × 300 is squeezed to a square; 1000 × 150 stays as it is.
    if (image.width() > kSide && image.height() > kSide) {
        return image.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace PasteboardImages
