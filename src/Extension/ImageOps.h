#pragma once
// Image transformations for icons and clipboard pictures. Each returns a new image
// and leaves its input unchanged. A QImage's device pixel ratio is its scale factor:
// sizes "in points" below are pixel sizes divided by it.
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <optional>

// The whole image redrawn into exactly `size` pixels (truncated toward zero), one pixel per point.
// Nothing for an empty, negative, non-finite or oversized size.
std::optional<QImage> resized(const QImage& image, QSizeF size);

// The centre square of the picture, at the same scale factor. Nothing for an empty image.
std::optional<QImage> croppedToSquare(const QImage& image);

// The picture clipped to the oval inscribed in its size (a circle for a square image).
QImage circleCropped(const QImage& image);

// The picture's shape filled with `color`: every visible pixel takes the colour, the
// picture's alpha is kept and scaled by the colour's own alpha.
QImage tinted(const QImage& image, const QColor& color);
