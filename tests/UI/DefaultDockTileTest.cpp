/*
 * The dock tile is checked by drawing it into images and comparing pixels. A blank tile serves as
 * the reference, and the area where a second rendering differs shows where its icon or texts
 * landed, which is then held against the frames from layout. Frames are in points while images are
 * in device pixels, so coordinates are multiplied or divided by the scale.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "UI/DefaultDockTile.h"

namespace {

const QSize kTile(DefaultDockTile::kSide, DefaultDockTile::kSide);

// A new tile is built for each call, so two renderings differ by their arguments and not by
// anything left from an earlier one.
QImage render(qreal ratio, const QString& title, const QString& detail, const QImage& icon = {}) {
    DefaultDockTile tile(kTile, Appearance::light);
    tile.setIcon(icon, ratio);
    tile.mainLabel->setText(title);
    tile.secondaryLabel->setText(detail);
    return tile.render(ratio);
}

// The part of the tile (in points) where two renderings differ.
QRect changedArea(const QImage& a, const QImage& b, qreal ratio) {
    // Starts as a null rectangle, which united with the first differing pixel gives that pixel
    // alone; equal images return it unchanged.
    QRect changed;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Back from pixels to points: at scale 2, pixels 168 and 169 both become 84.
            if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(int(x / ratio), int(y / ratio), 1, 1);
        }
    }
    return changed;
}

QImage solid(QColor color) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(DefaultDockTileTest, FramesAreTheLayoutTurnedTopDown) {
    const DefaultDockTile::Layout frames = DefaultDockTile::layout(kTile);
    EXPECT_EQ(frames.image, QRect(0, 0, 128, 128));
    EXPECT_EQ(frames.icon, QRect(84, 20, 24, 24));
    EXPECT_EQ(frames.mainLabel, QRect(12, 48, 104, 30));
    EXPECT_EQ(frames.secondaryLabel, QRect(12, 78, 104, 25));
}

TEST(DefaultDockTileTest, EachPartIsDrawnInsideItsFrameAtEveryScale) {
    const DefaultDockTile::Layout frames = DefaultDockTile::layout(kTile);
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage blank = render(ratio, {}, {});
        EXPECT_EQ(blank.size(), kTile * ratio);
        EXPECT_EQ(blank.devicePixelRatio(), ratio);
        EXPECT_GT(qAlpha(blank.pixel(blank.width() / 2, blank.height() / 2)), 0) << "background drawn";

        // Texts far longer than their frames stay inside them, cut rather than spilling over.
        const QString longTitle(200, u'8');
        const QString longDetail(200, u'W');
        EXPECT_TRUE(frames.mainLabel.contains(changedArea(blank, render(ratio, longTitle, {}), ratio)));
        EXPECT_TRUE(frames.secondaryLabel.contains(changedArea(blank, render(ratio, {}, longDetail), ratio)));
        EXPECT_FALSE(changedArea(blank, render(ratio, "7", {}), ratio).isEmpty());

        const QImage withIcon = render(ratio, {}, {}, solid(Qt::red));
        const QRect iconArea = changedArea(blank, withIcon, ratio);
        EXPECT_TRUE(frames.icon.contains(iconArea));
        // Slightly less than the 24-point frame is accepted, which leaves room for the edge of the
        // round icon.
        EXPECT_GE(iconArea.width(), 22);
        // For the 24 by 24 frame at (84, 20) the integer centre is (95, 31), which is pixel (190,
        // 62) at scale 2.
        const QPoint centre = frames.icon.center() * ratio;
        EXPECT_EQ(QColor(withIcon.pixel(centre)), QColor(Qt::red));
        // Round: the frame's corner keeps the background.
        const QPoint corner = frames.icon.topLeft() * ratio;
        EXPECT_EQ(withIcon.pixel(corner), blank.pixel(corner));
    }
}

TEST(DefaultDockTileTest, WithoutAnIconTheLabelsAreStillDrawn) {
    const QImage blank = render(2.0, {}, {});
    const QImage texts = render(2.0, "12", "unread", QImage());
    const QRect changed = changedArea(blank, texts, 2.0);
    const DefaultDockTile::Layout frames = DefaultDockTile::layout(kTile);
    EXPECT_FALSE(changed.intersects(frames.icon));
    EXPECT_TRUE(changed.intersects(frames.mainLabel));
    EXPECT_TRUE(changed.intersects(frames.secondaryLabel));
}

TEST(DefaultDockTileTest, TheDarkAppearanceHasItsOwnBackground) {
    DefaultDockTile light(kTile, Appearance::light);
    DefaultDockTile dark(kTile, Appearance::dark);
    const QPoint centre(64, 64);
    EXPECT_GT(qGray(light.render(1.0).pixel(centre)), qGray(dark.render(1.0).pixel(centre)));
}

}  // namespace
