/*
 * Exercises the icon at the start of a row: its hover button, its layout, its handling of presses
 * and its update spinner. The first three tests use a bare image view and send it events directly.
 * The last one binds a whole cell, because there a click travels through the cell to the delegate
 * while the spinner follows the row model's state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Mini/MiniCellTestSupport.h"
#include "Popover/PopUpLoadingIndicator.h"
#include "UI/VxImageButton.h"
#include "UI/VxView.h"
#include "support/TimerWaits.h"

namespace {

void hover(QWidget* view, bool inside) {
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(view, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view, &leave);
    }
}

// The view is never shown here, so isHidden() is the useful question: it tells whether the child
// itself was hidden, whereas isVisible() would be false either way.
TEST(MiniMainViewCellImageView, RefreshButtonShowsOnHoverOnlyWhereRefreshIsAllowed) {
    for (const bool disabled : {false, true}) {
        MiniMainViewCellImageView view;
        view.resize(32, 32);
        view.disableRefresh = disabled;
        hover(&view, true);
        EXPECT_EQ(view.refreshButton()->isHidden(), disabled);
        EXPECT_EQ(view.buttonBackground()->isHidden(), disabled);
        EXPECT_EQ(view.isHideFloatButton(), disabled);
        hover(&view, false);
        EXPECT_TRUE(view.refreshButton()->isHidden());
        EXPECT_TRUE(view.buttonBackground()->isHidden());
    }
}

TEST(MiniMainViewCellImageView, BackgroundIsACentredCircleBehindAButtonAsLargeAsTheIcon) {
    MiniMainViewCellImageView view;
    view.resize(40, 40);
    view.show();  // hidden widgets hear of their size only when shown
    // The circle is inset by 4 on each side of the 40 pixel icon, which leaves 32, and a radius of
    // 16 makes that square a circle.
    EXPECT_EQ(view.buttonBackground()->geometry(), QRect(4, 4, 32, 32));
    EXPECT_EQ(view.buttonBackground()->cornerRadius(), 16);
    EXPECT_EQ(view.refreshButton()->geometry(), QRect(0, 0, 40, 40));
    EXPECT_EQ(view.updateIndicator()->geometry().center(), view.rect().center());
}

// A plain QWidget ignores a mouse press, and Qt then offers it to the parent. An accepted event
// shows that the icon kept the press from the row.
TEST(MiniMainViewCellImageView, PressOnTheIconGoesNoFurther) {
    QWidget row;
    auto* view = new MiniMainViewCellImageView(&row);
    view->resize(32, 32);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_TRUE(press.isAccepted());
}

// The spinner of a bound row, through the row model's state as the main view drives it.
TEST(MiniMainViewCellImageView, SpinnerOutlastsTheRunByASecondAndASecondClickRestartsIt) {
    RecordingCellDelegate delegate;
    const auto model = makeRowModel("spin.plugin");
    const auto cell = boundCell(model, &delegate);
    MiniMainViewCellImageView* icon = cell->iconView();
    // The cell is never shown, so visibility is asked relative to the icon. Both conditions
    // matter: a hidden indicator could still be animating.
    const auto spinning = [&] {
        return icon->updateIndicator()->isAnimating() && icon->updateIndicator()->isVisibleTo(icon);
    };

    icon->refreshButton()->click();
    EXPECT_TRUE(spinning());
    // Standby does not stop the spinner at once but starts the hide timer, so even a very short
    // run remains noticeable.
    model->iconImageViewState.accept(MiniMainViewCellImageViewState::standby);  // the run ended at once
    EXPECT_TRUE(spinning());
    EXPECT_TRUE(icon->indicatorHideTimer().isActive());

    icon->refreshButton()->click();  // the transparent button still answers
    EXPECT_EQ(delegate.refreshed.size(), 2);
    EXPECT_FALSE(icon->indicatorHideTimer().isActive()) << "the pending stop is cancelled";
    // A stop left over from the first run would come due within this delay and end the second
    // run's spinner too early.
    ASSERT_TRUE(passTimersDueWithin(MiniMainViewCellImageView::kIndicatorHideDelayMs));
    EXPECT_TRUE(spinning()) << "still running: nothing stops it";

    model->iconImageViewState.accept(MiniMainViewCellImageViewState::standby);
    // Ten seconds is just the upper limit; the wait ends as soon as the spinner stops.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !spinning(); }, 10'000));
    EXPECT_EQ(icon->refreshButtonOpacity(), 1.0);
}

}  // namespace
