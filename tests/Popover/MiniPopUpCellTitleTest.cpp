// A popover row's title at the font sizes desktops give: at most two lines, each drawn
// whole inside the label, the last ending in "…" exactly when the title goes on, and
// nothing drawn outside the lines.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Popover/MiniPopUpCell.h"
#include "Popover/PopUpViewController.h"
#include "Popover/VxPopUpViewModel.h"

namespace {

const QChar kEllipsis(0x2026);

// Whether any pixel of `image` inside `area` differs from the background.
bool inked(const QImage& image, const QRect& area, QRgb background) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != background) return true;
        }
    }
    return false;
}

// The text without the spaces wrapping dropped or kept, to compare what is shown with the title.
QString squeezed(QString text) { return text.remove(QLatin1Char(' ')); }

}  // namespace

TEST(MiniPopUpCellTitle, ShowsWholeLinesAndEndsACutTitleWithAnEllipsis) {
    const QString word = QStringLiteral("Lorem ");
    const int fontPixels[] = {9, 11, 13, 15, 17, 20, 24, 28};
    for (const int pixels : fontPixels) {
        MiniPopUpCell cell;
        QFont font = cell.font();
        font.setPixelSize(pixels);
        cell.titleLabel()->setFont(font);
        cell.resize(PopUpViewController::kWidth, int(VxPopUpViewModel::kRowHeight));
        cell.show();
        cell.layout()->activate();
        MiniPopUpCellTitle* label = cell.titleLabel();
        const QFontMetrics metrics(font);
        // Words as wide as `widths` lines of the label, on one line: wrapped, they take one more
        // line than the whole widths.
        const auto spanning = [&](double widths) {
            QString words = word;
            while (metrics.horizontalAdvance(words) < widths * label->width()) words += word;
            return words.trimmed();
        };
        const struct {
            const char* name;
            QString title;
            int linesNeeded;  // 3 stands for more than two
        } titles[] = {
            {"one line", spanning(0.5), 1},
            {"two lines", spanning(1.5), 2},
            {"three lines", spanning(2.5), 3},
            {"100 KB", QStringLiteral("x").repeated(100 * 1024), 3},
            {"100 KB of words", word.repeated(100 * 1024 / word.size()), 3},
            {"a carriage return the row's model kept", QStringLiteral("first\rsecond"), 1},
        };
        const int rowHolds = 1 + (label->height() - metrics.height()) / metrics.lineSpacing();
        ASSERT_GE(rowHolds, 1) << "a row holds one line at every size tried";
        for (const auto& c : titles) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(pixels) + " px");
            cell.setViewModel({.title = c.title});
            const QList<TitleLine> lines = label->shownLines();
            ASSERT_EQ(lines.size(), std::min({rowHolds, 2, c.linesNeeded}));
            for (const TitleLine& line : lines) {
                EXPECT_TRUE(label->contentsRect().contains(line.rect)) << line.text.toStdString();
                EXPECT_GE(line.rect.height(), metrics.height()) << "drawn in part";
                EXPECT_LE(metrics.horizontalAdvance(line.text), line.rect.width()) << line.text.toStdString();
            }
            const bool cut = c.linesNeeded > lines.size();
            EXPECT_EQ(lines.last().text.endsWith(kEllipsis), cut) << lines.last().text.toStdString();
            QString shown;
            for (const TitleLine& line : lines) shown += line.text;
            if (cut) shown.chop(1);
            EXPECT_TRUE(squeezed(c.title).remove(QLatin1Char('\r')).startsWith(squeezed(shown))) << shown.toStdString();

            // What the label draws stays inside its lines.
            QImage drawn(label->size(), QImage::Format_RGB32);
            const QRgb background = qRgb(255, 255, 255);
            drawn.fill(background);
            label->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            QRegion outside(drawn.rect());
            for (const TitleLine& line : lines) outside -= line.rect;
            for (const QRect& area : outside) EXPECT_FALSE(inked(drawn, area, background));
            EXPECT_TRUE(inked(drawn, lines.first().rect, background));
        }
    }
}
