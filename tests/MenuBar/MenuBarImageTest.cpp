/*
 * Checks how a menu bar item's title, detail and icon become one square picture, and how its text
 * is laid out and cut. The tile tests work on two levels: one inspects the plan that
 * menuBarTileText makes (lines, icon, shrink factor), the others compose real pixels and measure
 * where ink lands. Those measurements go through inkBetween, which reports rows in coordinates of
 * the whole square, so upper and lower halves can be compared directly. The text tests look at
 * font ranges and string results without drawing.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <algorithm>

#include "MenuBar/MenuBarImage.h"
#include "MenuBar/MenuBarText.h"

using SurfaceData::MenuBarText;

namespace {

MenuBarText mono(const QString& text) { return MenuBarText{text, true}; }

// Opaque in each pixel, so wherever the icon is drawn it counts as ink in inkBetween.
QImage icon() {
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

QStringList texts(const MenuBarTileText& tile) {
    QStringList lines;
    for (const MenuBarText& line : tile.lines) lines.append(line.text);
    return lines;
}

// The rows, top first, and the columns of the square that hold something drawn.
struct Ink {
    // -1 stands for no ink. An empty region therefore gives bottom - top == 0, which fails the
    // minimum heights the tests ask for.
    int top = -1;
    int bottom = -1;
    int right = -1;
};

// Scans rows fromRow up to but not including toRow, so the calls for (0, 11) and (11, 22) split a
// 22 pixel square without overlap.
Ink inkBetween(const QImage& square, int fromRow, int toRow) {
    Ink ink;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < square.width(); ++x) {
            // Faint antialiased edges, with alpha up to 96 of 255, are not counted, so soft glyph
            // borders do not inflate the measured height.
            if (qAlpha(square.pixel(x, y)) <= 96) continue;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

// Covers which parts survive when not everything fits. For example, "↓1.2 KB/s" with a detail
// first loses the detail and then the word "KB/s", leaving "↓1.2" at full size, while ten digits
// without a space have no word to drop and are shrunk instead.
TEST(MenuBarTile, WhatGoesIntoTheSquare) {
    const QString wide = "↓1.2 KB/s";
    const struct {
        const char* name;
        std::optional<MenuBarText> title;
        std::optional<MenuBarText> detail;
        bool withIcon;
        QStringList lines;
        bool iconShown;
        bool shrunk;
    } cases[] = {
        {"no title", std::nullopt, mono("12%"), true, {}, false, false},
        {"an empty title alone", mono(""), std::nullopt, false, {}, false, false},
        {"a short figure", mono("100%"), std::nullopt, false, {"100%"}, false, false},
        {"line feeds of a title are removed", mono("1\n2%"), std::nullopt, false, {"12%"}, false, false},
        {"below its icon", mono("16%"), std::nullopt, true, {"16%"}, true, false},
        {"an empty detail keeps the icon", mono("16%"), mono(""), true, {"16%"}, true, false},
        {"a detail takes the whole square", mono("↓1.2M"), mono("↑340K"), true, {"↓1.2M", "↑340K"}, false, true},
        {"an empty title above a detail", mono(""), mono("12%"), false, {"", "12%"}, false, false},
        {"a lone title too wide is split at a space",
         MenuBarText{"CPU 12%"},
         std::nullopt,
         false,
         {"CPU", "12%"},
         false,
         false},
        {"lines too wide to shrink readably drop the detail, then whole words",
         mono(wide),
         mono("↑340 B/s"),
         false,
         {"↓1.2"},
         false,
         false},
        {"a single word too wide stays whole", mono("1234567890"), std::nullopt, false, {"1234567890"}, false, true},
    };
    for (const auto& test : cases) {
        // A null QImage stands for an item without an icon.
        const MenuBarTileText tile = menuBarTileText({test.title, test.detail, test.withIcon ? icon() : QImage()});
        EXPECT_EQ(texts(tile), test.lines) << test.name;
        EXPECT_EQ(tile.withIcon, test.iconShown) << test.name;
        EXPECT_EQ(tile.shrink < 1, test.shrunk) << test.name;
        // The lower limit holds in each case, including the single word that is too wide: it stays
        // whole, but is not shrunk below 0.7 to make it fit.
        EXPECT_GE(tile.shrink, 0.7) << test.name;
    }
}

// Items side by side read alike: "100%" is drawn as large as "16%", and as an
// icon's figure as large as a lone one.
TEST(MenuBarTile, FiguresOfAllItemsShareOneSize) {
    for (const int side : {22, 44}) {
        SCOPED_TRACE(side);
        const auto digitHeight = [side](const QString& figure, bool withIcon) {
            // With an icon only the lower half is measured, from row 11 of 22, so the icon's own
            // ink is not taken for the figure's.
            const QImage square = composeMenuBarTile({mono(figure), std::nullopt, withIcon ? icon() : QImage()}, side);
            const Ink text = inkBetween(square, withIcon ? side / 2 : 0, side);
            // The last column must stay free of ink: at side 22 the rightmost inked column may be
            // 20 at most.
            EXPECT_LT(text.right, side - 1) << figure.toStdString() << ": runs into the edge";
            return text.bottom - text.top;
        };
        const int height = digitHeight("16", false);
        // Scales with the square: 5 at side 22 and 10 at side 44. As the measure is bottom minus
        // top, 5 means six rows from first to last.
        EXPECT_GE(height, side * 5 / 22) << "readable";
        for (const char* figure : {"100", "7", "42"}) {
            // One pixel of difference is allowed, because digits of different shapes do not round
            // to exactly the same rows.
            EXPECT_NEAR(digitHeight(figure, false), height, 1) << figure;
            EXPECT_NEAR(digitHeight(figure, true), height, 1) << figure << " below an icon";
        }
    }
}

TEST(MenuBarTile, TheIconStandsAboveTheFigureAndTwoLinesFitWhole) {
    const int side = 22;
    const QImage withIcon = composeMenuBarTile({mono("16%"), std::nullopt, icon()}, side);
    ASSERT_EQ(withIcon.size(), QSize(side, side));
    const Ink upper = inkBetween(withIcon, 0, side / 2);
    const Ink lower = inkBetween(withIcon, side / 2, side);
    EXPECT_GE(upper.bottom - upper.top, 8) << "the icon";
    EXPECT_GE(lower.bottom - lower.top, 5) << "the figure";

    // Both lines shrink alike until they fit: neither runs into the edges.
    const QImage lines = composeMenuBarTile({mono("↓1.2M"), mono("↑340K"), QImage()}, side);
    // Both outer columns are checked in each row. Alpha up to 200 is tolerated there, so a soft
    // glyph edge may touch the border but a solid stroke may not.
    for (int y = 0; y < side; ++y) {
        EXPECT_LE(qAlpha(lines.pixel(0, y)), 200) << y;
        EXPECT_LE(qAlpha(lines.pixel(side - 1, y)), 200) << y;
    }
    // A top of -1 would mean the half is empty, so these two checks prove that each line left ink
    // in its own half.
    EXPECT_GE(inkBetween(lines, 0, side / 2).top, 0);
    EXPECT_GE(inkBetween(lines, side / 2, side).top, side / 2);

    // Without a title there is no tile at all, even though a detail and an icon are given; the
    // caller gets a null image.
    EXPECT_TRUE(composeMenuBarTile({std::nullopt, mono("12%"), icon()}, side).isNull());
}

// In "CPU 42%" the range starts at index 4 and covers the three characters "42%", so "CPU " keeps
// the layout's own font and only the figure takes the fixed-width one.
TEST(MenuBarText, DigitsAndSignsKeepAFixedWidthInTheSystemFont) {
    const QFont fixed = menuBarMonospaceFont(13);
    const auto layout = menuBarTextLayout("CPU 42%", 13, false);
    const QList<QTextLayout::FormatRange> ranges = layout->formats();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges.first().start, 4);
    EXPECT_EQ(ranges.first().length, 3);
    EXPECT_EQ(ranges.first().format.font().family(), fixed.family());
    EXPECT_NE(layout->font().family(), fixed.family());

    // When monospace is asked for, the whole layout already uses the fixed font, so no separate
    // range is needed.
    const auto monospace = menuBarTextLayout("CPU 42%", 13, true);
    EXPECT_TRUE(monospace->formats().isEmpty());
    EXPECT_EQ(monospace->font().family(), fixed.family());
    // QFontInfo describes the font that was actually matched, not the one requested, so this fails
    // if the system substitutes a proportional font.
    EXPECT_TRUE(QFontInfo(fixed).fixedPitch());
}

TEST(MenuBarText, CutsAtAHundredCharacters) {
    const QString hundred(100, QLatin1Char('a'));
    EXPECT_EQ(menuBarCutText(hundred), hundred);
    EXPECT_EQ(menuBarCutText(hundred + "b"), hundred + QChar(0x2026));
    // This character takes two UTF-16 units, so 100 of them have a QString size of 200 and must
    // still pass uncut: the limit counts whole characters and does not split a surrogate pair. The
    // ellipsis comes on top of the hundred.
    const QString emoji = QStringLiteral("\U0001F525");
    EXPECT_EQ(menuBarCutText(emoji.repeated(100)), emoji.repeated(100));
    EXPECT_EQ(menuBarCutText(emoji.repeated(101)), emoji.repeated(100) + QChar(0x2026));
    EXPECT_EQ(menuBarSingleLineText("a\nb\n"), "ab");
}

}  // namespace
