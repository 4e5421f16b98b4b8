// The tile at every size a task bar asks for, readable at each.
#include "UI/DockTileIcon.h"

#include <gtest/gtest.h>

namespace {

// The rows and columns holding the text: pixels much lighter than the face around them.
QRect textArea(const QImage& tile) {
    const int face = qGray(tile.pixel(tile.width() / 2, 1));
    QRect area;
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) {
            const QRgb pixel = tile.pixel(x, y);
            if (qAlpha(pixel) > 200 && qGray(pixel) > face + 80) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

TEST(DockTileIcon, EverySizeIsDrawnForItself) {
    for (const qreal ratio : {1.0, 2.0}) {
        const QIcon icon = DockTileIcon::icon({"17", "unread", QImage()}, Appearance::light, ratio);
        for (const int side : DockTileIcon::kSides) {
            const QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
            EXPECT_EQ(pixmap.size(), QSize(side, side) * ratio) << side << " at " << ratio;
        }
    }
}

TEST(DockTileIcon, SmallTilesShowTheTitleAsLargeAsFits) {
    const struct {
        const char* name;
        DockTileContent content;
        qreal smallestHeightShare;  // of the side, for the text
    } cases[] = {
        {"a count", {"17", "unread", QImage()}, 0.35},
        {"a word", {"Inbox", "", QImage()}, 0.18},
        {"no title: the detail", {"", "42%", QImage()}, 0.25},
        {"a long title, cut", {"A title far too long for any small tile", "", QImage()}, 0.15},
    };
    for (const auto& test : cases) {
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            for (const int side : {16, 24, 32, 48}) {
                const QImage tile =
                    DockTileIcon::compactTile(test.content, side, appearance).convertToFormat(QImage::Format_ARGB32);
                ASSERT_EQ(tile.size(), QSize(side, side));
                const QRect text = textArea(tile);
                EXPECT_GE(text.height(), side * test.smallestHeightShare) << test.name << " at " << side;
                EXPECT_TRUE(QRect(0, 0, side, side).adjusted(1, 1, -1, -1).contains(text))
                    << test.name << " at " << side << ": the text stays inside the tile";
                // Not the pale full tile shrunk: the face itself is dark enough to carry light text.
                EXPECT_LT(qGray(tile.pixel(side / 2, 1)), 160) << test.name << " at " << side;
            }
        }
    }
}

TEST(DockTileIcon, WithoutTextTheIconStandsForThePlugin) {
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QImage tile = DockTileIcon::compactTile({"", "", red}, 24, Appearance::light);
    EXPECT_EQ(QColor(tile.pixel(12, 12)), QColor(Qt::red));
    EXPECT_NE(QColor(tile.pixel(1, 12)), QColor(Qt::red));
}

}  // namespace
