/*
 * Exercises a tab strip and its buttons without showing a window. A subscriber records what
 * selectedIndex publishes while tabs are set up, clicked and selected by index, and that list is
 * compared after each stage. Layout is checked against positions recomputed from kSpacing, and a
 * button's nob against its frame.
 */
#include <gtest/gtest.h>

#include "Popover/PopUpTabView.h"
#include "support/LogCapture.h"

namespace {

TEST(PopUpTabView, LaysOutTabsAndPublishesEveryChoice) {
    PopUpTabView strip;
    strip.resize(320, 36);
    QList<int> published;
    auto subscription = strip.selectedIndex.asObservable().subscribe([&](int index) { published.append(index); });

    strip.setupTabs({"CPU", "Memory", "A very long tab title for the network"});
    ASSERT_EQ(strip.buttons().size(), 3);
    int expectedX = PopUpTabView::kSpacing;
    for (PopUpTabButton* button : strip.buttons()) {
        EXPECT_EQ(button->x(), expectedX);
        EXPECT_EQ(button->height(), 36);
        // QRect::right() is x + width - 1, hence the + 1 to reach the first free pixel.
        expectedX = button->geometry().right() + 1 + PopUpTabView::kSpacing;
    }
    EXPECT_EQ(strip.scrollView()->widget()->width(), std::max(expectedX, 320));
    // The first tab is chosen and published even though 0 was already the index.
    EXPECT_EQ(published, (QList<int>{0, 0}));
    EXPECT_TRUE(strip.buttons()[0]->isSelected());
    EXPECT_TRUE(strip.buttons()[0]->nobView()->isVisibleTo(strip.buttons()[0]));

    strip.buttons()[2]->click();
    strip.select(2);
    // Choosing the tab that is already chosen publishes again, so subscribers must cope with
    // repeats.
    EXPECT_EQ(published, (QList<int>{0, 0, 2, 2}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strip.buttons()[i]->isSelected(), i == 2);
        EXPECT_EQ(strip.buttons()[i]->nobView()->isVisibleTo(strip.buttons()[i]), i == 2);
    }

    LogCapture log;
    strip.select(3);
    strip.select(-1);
    strip.setupTabs({});  // keeps the tabs
    EXPECT_EQ(published.size(), 4);
    EXPECT_EQ(strip.buttons().size(), 3);
    EXPECT_EQ(log.errors(), (QStringList{"Index over bounds. index: 3 buttons count: 3",
                                         "Index over bounds. index: -1 buttons count: 3"}));
    subscription.dispose();
}

TEST(PopUpTabButton, IsAtLeastAsWideAsItsNobWhichSitsCentredAtTheBottom) {
    PopUpTabButton button;
    button.setFrame(QRect(0, 0, 10, 36));
    EXPECT_EQ(button.width(), PopUpTabButton::kNobWidth);
    button.setFrame(QRect(0, 0, 41, 36));
    // Half of 41 - 16 is 12.5, which lands on 13; the top is 36 - 2 = 34.
    EXPECT_EQ(button.nobView()->geometry(), QRect(13, 34, 16, 2));
}

}  // namespace
