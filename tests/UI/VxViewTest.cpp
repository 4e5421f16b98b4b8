/*
 * Checks a view's mouse callback, its background painting and the helper that keeps a child as
 * large as its parent. Painting is read from an offscreen canvas, and the shared appearance is
 * switched to dark and back to see the colour follow.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Service/AppAppearance.h"
#include "UI/FitToSuperview.h"
#include "UI/VxView.h"

TEST(VxView, MouseUpInsideBlockSeesOnlyReleasesInsideTheView) {
    QWidget parent;
    auto* view = new VxView(&parent);
    view->setGeometry(10, 10, 50, 50);
    int inside = 0;
    view->mouseUpInsideBlock = [&inside](QMouseEvent*) { ++inside; };

    // The position is in the view's own coordinates: 25 is inside its width of 50, and 80 further
    // down is not.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(inside, 1);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(25, 25));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(80, 25));  // dragged out before release
    EXPECT_EQ(inside, 1);
}

namespace {

// What the view itself paints, on a transparent canvas.
QColor paintedCentre(QWidget& view) {
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    view.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    return canvas.pixelColor(canvas.width() / 2, canvas.height() / 2);
}

}  // namespace

TEST(VxView, PaintsItsBackgroundInTheCurrentAppearance) {
    VxView view;
    view.resize(20, 20);
    EXPECT_EQ(paintedCentre(view).alpha(), 0) << "no background, nothing painted";

    view.setBackgroundColor(VxColor(QColor(Qt::white), QColor(Qt::black)));
    int appearanceChanges = 0;
    view.willUpdateLayerBlock = [&appearanceChanges] { ++appearanceChanges; };
    EXPECT_EQ(paintedCentre(view), QColor(Qt::white));
    AppAppearance::shared().isDarkMode.accept(true);
    EXPECT_EQ(paintedCentre(view), QColor(Qt::black));
    AppAppearance::shared().isDarkMode.accept(false);
    // The block was set after the background colour, so it counts just the two switches, to dark
    // and back to light.
    EXPECT_EQ(appearanceChanges, 2);
}

TEST(FitToSuperview, KeepsTheViewCoveringItsParent) {
    QWidget parent;
    parent.resize(100, 80);
    parent.show();
    auto* view = new QWidget(&parent);
    fitToSuperview(view);
    // The second call checks that fitting the same view twice does no harm.
    fitToSuperview(view);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 100, 80));
    parent.resize(300, 40);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 300, 40));

    QWidget orphan;
    orphan.resize(10, 10);
    // Without a parent there is nothing to fit to, so the size stays as it was.
    fitToSuperview(&orphan);
    EXPECT_EQ(orphan.size(), QSize(10, 10));
}
