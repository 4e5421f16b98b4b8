#pragma once
// The pictures the clipboard history keeps beside its entries.
#include <QImage>

namespace PasteboardImages {
inline constexpr int kSide = 200;

// The centre square, redrawn at 200 × 200 when wider; null for a null image.
QImage thumbnail(const QImage& image);
// Redrawn at 200 × 200 when both sides exceed 200, else unchanged.
QImage icon(const QImage& image);
}  // namespace PasteboardImages
