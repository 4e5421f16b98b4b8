// The floating clipboard counter: its text and width follow the count, and it
// is half transparent until the pointer is over it.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>

#include "Mini/MiniClipboardCountView.h"

TEST(MiniClipboardCountViewTest, ShowsTheCountAndWidensForLongerCounts) {
    MiniClipboardCountView counter;
    auto* label = counter.findChild<QLabel*>("countLabel");
    ASSERT_NE(label, nullptr);
    counter.setCount(7);
    EXPECT_EQ(label->text(), "7 " + qtTrId("clipings"));
    const QSize narrow = counter.sizeHint();
    counter.setCount(12345);
    EXPECT_EQ(label->text(), "12345 " + qtTrId("clipings"));
    EXPECT_GT(counter.sizeHint().width(), narrow.width());
    // A larger count may change only the width, so the height stays the same from 7 to 12345.
    EXPECT_EQ(counter.sizeHint().height(), narrow.height());
    counter.resize(counter.sizeHint());
    counter.show();
    // The label's geometry is relative to its parent, so equality with the counter's own rect
    // means that it fills the counter with no margin.
    EXPECT_EQ(label->geometry(), counter.rect());
}

TEST(MiniClipboardCountViewTest, IsHalfTransparentUntilThePointerIsOverIt) {
    MiniClipboardCountView counter;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(counter.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);
    // The events are sent straight to the widget, so the real pointer's position plays no part.
    // sendEvent returns after the handler has run, so the opacity must have changed by then,
    // without a fade.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&counter, &enter);
    EXPECT_DOUBLE_EQ(effect->opacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&counter, &leave);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);
}
