#include "UI/ScreenFit.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

constexpr QSize kPreview{360, 320};
constexpr int kPanelWidth = 640;
constexpr int kRowHeight = 48;
constexpr int kHeaderHeight = 40;

std::string describe(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// Where the panel opens: centred, its top a sixth of the way down.
QPoint opened(const QSize& screen) { return {(screen.width() - kPanelWidth) / 2, screen.height() / 6}; }

}  // namespace

TEST(ScreenFit, APreviewBesideThePanelNeverMeetsIt) {
    enum class Where { opened, leftEdge, rightEdge };
    for (const QSize screen : {QSize(1024, 600), QSize(1280, 800), QSize(1920, 1080)}) {
        const QRect area(QPoint(), screen);
        for (const Where where : {Where::opened, Where::leftEdge, Where::rightEdge}) {
            // A short list and the full panel, which on the smallest screen runs to its foot.
            for (const int rows : {3, 10}) {
                const int height = std::min(kHeaderHeight + rows * kRowHeight, 496);
                QPoint origin = opened(screen);
                if (where == Where::leftEdge) origin.setX(0);
                if (where == Where::rightEdge) origin.setX(screen.width() - kPanelWidth);
                const QRect panel(origin, QSize(kPanelWidth, std::min(height, screen.height() - origin.y())));
                for (const int row : {0, rows - 1}) {
                    const QRect anchor(panel.left(), panel.top() + kHeaderHeight + row * kRowHeight, kPanelWidth,
                                       kRowHeight);
                    const QRect preview = placeBesideWithoutCovering(kPreview, anchor, panel, Qt::RightEdge, area);
                    SCOPED_TRACE(describe(area) + " panel " + describe(panel) + " row " + std::to_string(row) +
                                 " preview " + describe(preview));
                    EXPECT_FALSE(preview.intersects(panel));
                    EXPECT_TRUE(area.contains(preview));
                    // Beside the panel (these screens all leave at least half its width there),
                    // at its full height and as near the row as the screen allows.
                    EXPECT_TRUE(preview.left() == panel.right() + 1 || preview.right() == panel.left() - 1);
                    EXPECT_GE(preview.width(), kPreview.width() / 2);
                    EXPECT_EQ(preview.height(), kPreview.height());
                    EXPECT_TRUE(preview.top() == 0 || preview.bottom() == area.bottom() ||
                                std::abs(preview.center().y() - anchor.center().y()) <= 1);
                }
            }
        }
    }
}

TEST(ScreenFit, TheOtherSideThenNarrowerThenBelowOrAboveThenWhatFits) {
    struct Case {
        const char* what;
        QRect area;
        QRect panel;
        QRect expected;
    };
    // The anchor is the panel's first row.
    const QList<Case> cases{
        {"room on the right", {0, 0, 1920, 1080}, {640, 180, 640, 184}, {1280, 83, 360, 320}},
        {"too little on the right: the left", {0, 0, 1280, 800}, {600, 133, 640, 184}, {240, 36, 360, 320}},
        {"neither side wide enough: narrower, on the right when even",
         {0, 0, 1280, 800},
         {320, 133, 640, 184},
         {960, 36, 320, 320}},
        {"narrower on the roomier side", {0, 0, 1024, 600}, {200, 100, 640, 184}, {0, 3, 200, 320}},
        {"not half the width on either side: below", {0, 0, 800, 800}, {80, 100, 640, 184}, {219, 284, 360, 320}},
        {"no room below: above", {0, 0, 800, 800}, {80, 400, 640, 400}, {219, 80, 360, 320}},
        {"nowhere whole: the largest part", {0, 0, 800, 600}, {80, 100, 640, 496}, {219, 0, 360, 100}},
        {"a screen that does not start at the origin", {100, 50, 1280, 800}, {740, 183, 640, 184}, {380, 86, 360, 320}},
        {"a screen the panel fills: beside the row, on the screen",
         {0, 0, 640, 600},
         {0, 0, 640, 600},
         {280, 0, 360, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect anchor(c.panel.left(), c.panel.top() + kHeaderHeight, c.panel.width(), kRowHeight);
        const QRect placed = placeBesideWithoutCovering(kPreview, anchor, c.panel, Qt::RightEdge, c.area);
        EXPECT_EQ(placed, c.expected) << describe(placed);
    }
}

// A window gets the size it wants where the area holds it with its frame, else what the
// area holds, never under its least. The frame is xfwm4's (_NET_FRAME_EXTENTS 5, 5, 29, 5).
TEST(ScreenFit, AWindowIsAsLargeAsTheAreaHoldsWithItsFrameButNotUnderItsLeast) {
    const QMargins xfwm4(5, 29, 5, 5);
    const struct {
        const char* what;
        QSize wanted;
        QSize least;
        QRect area;
        QSize size;
    } cases[] = {
        {"the Plugins pane at 1024x600 under a 27 px panel", {780, 566}, {780, 300}, {0, 27, 1024, 573}, {780, 539}},
        {"the Plugins pane at 1280x800 under a 27 px panel", {780, 566}, {780, 300}, {0, 27, 1280, 773}, {780, 566}},
        {"exactly as high as the area holds", {600, 539}, {600, 300}, {0, 27, 1024, 573}, {600, 539}},
        {"narrower and lower than it wants", {780, 566}, {400, 300}, {0, 0, 600, 400}, {590, 366}},
        {"a least larger than the area", {780, 566}, {780, 500}, {0, 0, 800, 480}, {780, 500}},
        {"a screen right of another", {780, 566}, {780, 300}, {1920, 0, 1024, 600}, {780, 566}},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeInside(c.wanted, c.least, xfwm4, c.area), c.size) << c.what;
}

TEST(ScreenFit, AScaledAreaLiesInsideTheScreensOwn) {
    // Screens' available areas in their own pixels (under panels of odd heights), and the
    // area as the application gets it at a scale: place and size each rounded.
    const QRect ownAreas[] = {
        {0, 27, 1280, 773}, {0, 0, 1280, 800}, {0, 29, 1024, 571}, {0, 0, 1023, 599}, {0, 25, 1919, 1055}};
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        for (const QRect& own : ownAreas) {
            const QRect told(QPoint(qRound(own.x() / ratio), qRound(own.y() / ratio)),
                             QSize(qRound(own.width() / ratio), qRound(own.height() / ratio)));
            const QRect fitting = fittingArea(told, ratio);
            SCOPED_TRACE(describe(own) + " at " + std::to_string(ratio) + ": " + describe(fitting));
            EXPECT_GE(fitting.x() * ratio, own.x());
            EXPECT_GE(fitting.y() * ratio, own.y());
            EXPECT_LE((fitting.x() + fitting.width()) * ratio, own.x() + own.width());
            EXPECT_LE((fitting.y() + fitting.height()) * ratio, own.y() + own.height());
            // No more than two pixels of the application are given up across.
            EXPECT_LE(own.width() - fitting.width() * ratio, 3 * ratio);
            EXPECT_LE(own.height() - fitting.height() * ratio, 3 * ratio);
        }
    }
}
