/*
 * Checks the helpers that resize, crop and tint images by painting small sources and reading back
 * the size, the device pixel ratio and single pixels. Resizing works in pixels and gives a ratio
 * of 1, whereas both kinds of cropping keep the ratio of the source.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <limits>

#include "Extension/ImageOps.h"

namespace {

// Width and height are raw pixels: 40 x 20 at scale 2 covers 20 x 10 points.
QImage filled(int width, int height, QColor color, qreal scale = 1.0) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    image.setDevicePixelRatio(scale);
    return image;
}

}  // namespace

TEST(ImageOps, ResizedGivesExactPixelSizesOrNothing) {
    const QImage source = filled(40, 20, Qt::blue, 2.0);
    struct Case {
        QSizeF size;
        std::optional<QSize> pixels;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions are cut off, so 10.9 x 3.2 gives 10 x 3, and 0.5 falls to zero and is refused.
    // Infinity, NaN and 1e12 do not fit an int, and converting them would be undefined, so they
    // must be refused first.
    const Case cases[] = {
        {{16, 16}, QSize(16, 16)},
        {{10.9, 3.2}, QSize(10, 3)},
        {{1, 100}, QSize(1, 100)},
        {{0, 0}, {}},
        {{0.5, 10}, {}},
        {{-4, 4}, {}},
        {{inf, 4}, {}},
        {{std::nan(""), 4}, {}},
        {{1e12, 1}, {}},
    };
    for (const auto& [size, pixels] : cases) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const auto image = resized(source, size);
        ASSERT_EQ(image.has_value(), pixels.has_value());
        if (!image) continue;
        EXPECT_EQ(image->size(), *pixels);
        EXPECT_EQ(image->devicePixelRatio(), 1.0);
        EXPECT_EQ(image->pixelColor(0, 0), QColor(Qt::blue));
    }
}

TEST(ImageOps, CroppedToSquareCutsTheCentre) {
    // 200 x 100 points at scale 2: red left quarter, green centre, blue right quarter.
    QImage wide = filled(400, 200, Qt::red);
    {
        // The scope ends the painter before the image is touched again. The ratio is set after it,
        // so these rectangles are in raw pixels; at a ratio of 2 they would be painted twice as
        // large.
        QPainter painter(&wide);
        painter.fillRect(100, 0, 200, 200, Qt::green);
        painter.fillRect(300, 0, 100, 200, Qt::blue);
    }
    wide.setDevicePixelRatio(2.0);
    const auto square = croppedToSquare(wide);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size(), QSize(200, 200));
    EXPECT_EQ(square->devicePixelRatio(), 2.0);
    // The square starts at x = (400 - 200) / 2 = 100 and ends at 299, just where green starts and
    // ends. A shift by one pixel would bring red or blue into a corner.
    EXPECT_EQ(square->pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(square->pixelColor(199, 199), QColor(Qt::green));

    EXPECT_EQ(croppedToSquare(filled(30, 90, Qt::red))->size(), QSize(30, 30));
    EXPECT_FALSE(croppedToSquare(QImage()));
}

TEST(ImageOps, CircleCroppedClearsTheCornersOnly) {
    // A source that is not square keeps its size, so the cut shape is an oval and not a circle.
    const QImage oval = circleCropped(filled(40, 20, Qt::red, 2.0));
    EXPECT_EQ(oval.size(), QSize(40, 20));
    EXPECT_EQ(oval.devicePixelRatio(), 2.0);
    EXPECT_EQ(oval.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(oval.pixelColor(39, 19).alpha(), 0);
    EXPECT_EQ(oval.pixelColor(20, 10), QColor(Qt::red));
    EXPECT_TRUE(circleCropped(QImage()).isNull());
}

TEST(ImageOps, TintedFillsTheShapeAndKeepsItsAlpha) {
    // A black glyph on a transparent background.
    QImage glyph = filled(10, 10, Qt::transparent);
    {
        QPainter painter(&glyph);
        painter.fillRect(2, 2, 6, 6, Qt::black);
    }
    // The glyph gives the shape and the tint gives the colour and its alpha of 128; the tolerance
    // of 1 leaves room for rounding in premultiplied pixels.
    const QImage red = tinted(glyph, QColor(255, 0, 0, 128));
    EXPECT_EQ(red.size(), glyph.size());
    const QColor inside = red.pixelColor(5, 5);
    EXPECT_EQ(inside.red(), 255);
    EXPECT_EQ(inside.green(), 0);
    EXPECT_NEAR(inside.alpha(), 128, 1);
    EXPECT_EQ(red.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(glyph.pixelColor(5, 5), QColor(Qt::black)) << "the source stays unchanged";
}
