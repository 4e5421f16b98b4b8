#include <gtest/gtest.h>

#include <QFontInfo>

#include "MenuBar/MenuBarImage.h"
#include "MenuBar/MenuBarText.h"

using SurfaceData::MenuBarText;

namespace {

constexpr qreal kHeight = 22;

QImage icon(int width, int height, qreal scale) {
    QImage image(QSize(qRound(width * scale), qRound(height * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

qreal width(const QString& text, int pixelSize, bool monospace = false) {
    return menuBarTextWidth(*menuBarTextLayout(text, pixelSize, monospace));
}

// Whether any pixel in the rows [top, bottom) of the image (in points) is drawn.
bool drawsBetween(const QImage& image, qreal top, qreal bottom) {
    const qreal scale = image.devicePixelRatio();
    for (int y = qRound(top * scale); y < qRound(bottom * scale) && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) return true;
        }
    }
    return false;
}

TEST(MenuBarImage, LengthComesFromTheIconAndTheWiderLine) {
    const QString longTitle(150, QLatin1Char('x'));
    const struct {
        const char* name;
        std::optional<MenuBarText> title;
        std::optional<MenuBarText> detail;
        int iconWidth;
        qreal expected;
    } cases[] = {
        {"icon only", std::nullopt, std::nullopt, 16, 16},
        {"nothing at all", std::nullopt, std::nullopt, 0, 0},
        {"a detail alone is not drawn", std::nullopt, MenuBarText{"detail"}, 16, 16},
        {"an empty title alone is not drawn", MenuBarText{""}, std::nullopt, 16, 16},
        {"line feeds of a single line are removed", MenuBarText{"two\nwords"}, std::nullopt, 0,
         std::round(2 + width("twowords", 13))},
        {"an empty detail keeps one line", MenuBarText{"title"}, MenuBarText{""}, 16,
         std::round(16 + 2 + width("title", 13))},
        {"a long title is cut", MenuBarText{longTitle}, std::nullopt, 0,
         std::round(2 + width(longTitle.left(100) + QChar(0x2026), 13))},
        {"two lines take the wider", MenuBarText{"up"}, MenuBarText{"a wider detail"}, 16,
         std::round(16 + 2 + width("a wider detail", 9))},
        {"an empty title above a detail", MenuBarText{""}, MenuBarText{"detail"}, 0,
         std::round(2 + width("detail", 9))},
    };
    for (const auto& test : cases) {
        for (const qreal scale : {1.0, 2.0}) {
            const QImage iconImage = test.iconWidth > 0 ? icon(test.iconWidth, 16, scale) : QImage();
            const MenuBarComposition result = composeMenuBarImage({test.title, test.detail, iconImage}, kHeight, scale);

            EXPECT_EQ(result.contentLength, test.expected) << test.name << " at scale " << scale;
            if (test.expected == 0) {
                EXPECT_TRUE(result.image.isNull()) << test.name;
                continue;
            }
            EXPECT_EQ(result.image.size(), QSize(qRound(test.expected * scale), qRound(kHeight * scale))) << test.name;
            EXPECT_EQ(result.image.devicePixelRatio(), scale) << test.name;
        }
    }
}

TEST(MenuBarImage, TwoLinesPutTheTitleAboveTheDetail) {
    const auto draw = [](const QString& title, const QString& detail) {
        return composeMenuBarImage({MenuBarText{title}, MenuBarText{detail}, QImage()}, kHeight, 2).image;
    };
    const QImage both = draw("Title", "Detail");
    const QImage detailOnly = draw("", "Detail");

    EXPECT_TRUE(drawsBetween(both, 0, 9));
    EXPECT_TRUE(drawsBetween(both, 11, 22));
    EXPECT_FALSE(drawsBetween(detailOnly, 0, 8)) << "an empty title leaves the upper line empty";
    EXPECT_TRUE(drawsBetween(detailOnly, 11, 22));
}

TEST(MenuBarImage, IconSitsTwoPointsAboveTheBottomAtItsOwnSize) {
    const MenuBarComposition result = composeMenuBarImage({std::nullopt, std::nullopt, icon(10, 12, 2)}, kHeight, 2);

    EXPECT_EQ(result.contentLength, 10);
    EXPECT_TRUE(drawsBetween(result.image, 8, 20));
    EXPECT_FALSE(drawsBetween(result.image, 0, 8));
    EXPECT_FALSE(drawsBetween(result.image, 20, 22));
}

TEST(MenuBarText, DigitsAndSignsKeepAFixedWidthInTheSystemFont) {
    const QFont fixed = menuBarMonospaceFont(13);
    const auto layout = menuBarTextLayout("CPU 42%", 13, false);
    const QList<QTextLayout::FormatRange> ranges = layout->formats();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges.first().start, 4);
    EXPECT_EQ(ranges.first().length, 3);
    EXPECT_EQ(ranges.first().format.font().family(), fixed.family());
    EXPECT_NE(layout->font().family(), fixed.family());

    const auto monospace = menuBarTextLayout("CPU 42%", 13, true);
    EXPECT_TRUE(monospace->formats().isEmpty());
    EXPECT_EQ(monospace->font().family(), fixed.family());
    EXPECT_TRUE(QFontInfo(fixed).fixedPitch());
}

TEST(MenuBarText, CutsAtAHundredCharacters) {
    const QString hundred(100, QLatin1Char('a'));
    EXPECT_EQ(menuBarCutText(hundred), hundred);
    EXPECT_EQ(menuBarCutText(hundred + "b"), hundred + QChar(0x2026));
    const QString emoji = QStringLiteral("\U0001F525");
    EXPECT_EQ(menuBarCutText(emoji.repeated(100)), emoji.repeated(100));
    EXPECT_EQ(menuBarCutText(emoji.repeated(101)), emoji.repeated(100) + QChar(0x2026));
    EXPECT_EQ(menuBarSingleLineText("a\nb\n"), "ab");
}

}  // namespace
