/*
 * Checks the scroll bar, the sideways scrolling view and the divider by what they paint and how
 * far they scroll. Painted results are read from grabbed images, and scrolling is driven by wheel
 * events sent to the viewport. The scroller test switches the shared appearance to dark and has to
 * switch it back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "Service/AppAppearance.h"
#include "UI/VxDivider.h"
#include "UI/VxHorizontalScrollView.h"
#include "UI/VxScroller.h"

namespace {

// Samples the middle column two pixels from the top. That hits the knob only while the bar stands
// at its start, so the test never scrolls.
QColor knobPixel(VxScroller& scroller) {
    const QImage image = scroller.grab().toImage();
    return image.pixelColor(image.width() / 2, 2);
}

// Painted pixels keep 8 bits per channel.
void expectColorNear(const QColor& actual, const QColor& expected) {
    // rgb() leaves the alpha out, so the colour must match exactly. An alpha of 0.3 is 76.5 of 255
    // and may round either way, hence the tolerance of 1.
    EXPECT_EQ(actual.rgb(), expected.rgb());
    EXPECT_NEAR(actual.alpha(), expected.alpha(), 1);
}

void wheel(QWidget* target, QPoint angle, QPoint pixels, Qt::ScrollPhase phase) {
    const QPointF at(10, 10);
    QWheelEvent event(at, target->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
    QCoreApplication::sendEvent(target, &event);
}

}  // namespace

TEST(VxScroller, ThinKnobWithoutTrackFollowsTheAppearanceAtEachPaint) {
    QScrollArea area;
    auto* scroller = new VxScroller;
    area.setVerticalScrollBar(scroller);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QLabel;
    // 1000 pixels of content in an area 100 high gives the bar a range, and with it a knob.
    content->setFixedSize(50, 1000);
    area.setWidget(content);
    area.resize(100, 100);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));

    EXPECT_EQ(scroller->width(), VxScroller::kThickness);
    const QImage image = scroller->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, image.height() - 2).alpha(), 0) << "no track below the knob";
    expectColorNear(knobPixel(*scroller), QColor::fromRgbF(0, 0, 0, 0.3f));
    AppAppearance::shared().isDarkMode.accept(true);
    expectColorNear(knobPixel(*scroller), QColor::fromRgbF(1, 1, 1, 0.3f));
    AppAppearance::shared().isDarkMode.accept(false);

    content->setFixedSize(50, 50);  // nothing left to scroll: no knob
    QCoreApplication::processEvents();
    EXPECT_EQ(knobPixel(*scroller).alpha(), 0);
}

TEST(VxHorizontalScrollView, PlainWheelScrollsSidewaysAndTouchpadKeepsItsAxes) {
    VxHorizontalScrollView view;
    auto* content = new QLabel;
    content->setFixedSize(2000, 2000);
    view.setWidget(content);
    view.resize(200, 100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());

    wheel(view.viewport(), QPoint(0, -120), QPoint(), Qt::NoScrollPhase);
    EXPECT_GT(view.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);

    const int sideways = view.horizontalScrollBar()->value();
    // The angle is the same as before, but the pixel delta and the scroll phase mark touchpad
    // input. The vertical bar has to move this time and the horizontal one must stay put.
    wheel(view.viewport(), QPoint(0, -120), QPoint(0, -30), Qt::ScrollUpdate);
    EXPECT_EQ(view.horizontalScrollBar()->value(), sideways);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
}

TEST(VxDivider, OneDevicePixelHighAcrossItsWidth) {
    VxDivider divider;
    divider.setFillColor(QColor(Qt::red));
    divider.resize(40, 1);
    EXPECT_EQ(divider.height(), 1);
    // The line height is in logical units: at a device pixel ratio of 2 it is 0.5, while the
    // widget itself stays 1 high.
    EXPECT_DOUBLE_EQ(divider.lineHeight(), 1.0 / divider.devicePixelRatioF());
    const QImage image = divider.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(39, 0), QColor(Qt::red));
}
