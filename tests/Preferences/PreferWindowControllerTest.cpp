/*
 * Drives the preferences window through toolbar clicks and controller calls, then compares its
 * title, selected item, pane and geometry. The fixture gives each of its tests a new controller
 * with live panes, already shown and exposed on General. A click starts a switch that may animate,
 * so a wait follows it; the result of changeTab with false is read at once. Whether a pane was
 * built is told by how far the count of "contentView" events has moved.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QVariantAnimation>
#include <algorithm>

#include "Preferences/AboutViewController.h"
#include "Preferences/AdvancedViewController.h"
#include "Preferences/GeneralViewController.h"
#include "Preferences/PreferPanes.h"
#include "Preferences/PreferToolbar.h"
#include "Preferences/PreferWindow.h"
#include "Preferences/PreferWindowController.h"
#include "support/SentEvents.h"

namespace {

class PreferWindowControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        preferences = PreferWindowController::make({allPreferTabs().begin(), allPreferTabs().end()},
                                                   PreferPaneMaker::live(), currentAppearance);
        // move() sets WA_Moved, so the window asks for this place instead of leaving the choice to
        // the window manager.
        preferences->window()->move(100, 80);
        preferences->showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preferences->window()));
    }

    // Finds the item by its tag, which equals the raw value of its tab; null when no item has it.
    PreferToolbarItem* item(PreferTab tab) const {
        for (PreferToolbarItem* item : preferences->preferWindow()->toolbar()->items()) {
            if (item->tag() == rawValue(tab)) return item;
        }
        return nullptr;
    }
    // Clicks the toolbar item and waits for the window to reach its size.
    void clickAndSettle(PreferTab tab) {
        item(tab)->click();
        ASSERT_TRUE(QTest::qWaitFor([this] {
            // The animations are looked up as children of the controller. An empty list passes
            // too, so a click that starts no animation returns at once.
            const QList<QVariantAnimation*> resizing = preferences->findChildren<QVariantAnimation*>();
            return std::ranges::none_of(resizing, [](const QVariantAnimation* animation) {
                return animation->state() == QAbstractAnimation::Running;
            });
        }));
    }

    std::unique_ptr<PreferWindowController> preferences;
};

}  // namespace

TEST_F(PreferWindowControllerTest, OpensOnGeneralWithOneToolbarItemPerTab) {
    EXPECT_EQ(preferences->window()->windowTitle(), "General");
    EXPECT_EQ(preferences->currentTab(), 0);
    EXPECT_NE(qobject_cast<GeneralViewController*>(preferences->pane()), nullptr);
    EXPECT_TRUE(preferences->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(preferences->toolbarItemIdentifiers(), (QStringList{"0", "1", "2", "3", "4", "5"}));
    const QList<PreferToolbarItem*> items = preferences->preferWindow()->toolbar()->items();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[2]->text(), "Menu Bar");
    EXPECT_EQ(items[4]->tag(), 4);
    EXPECT_EQ(preferences->preferWindow()->toolbar()->selectedItemIdentifier(), "0");
    // Text that is no number, the number one past the last tab and the one below the first all
    // give no item.
    for (const char* identifier : {"x", "6", "-1", ""}) {
        EXPECT_EQ(preferences->makeToolbarItem(identifier), nullptr) << identifier;
    }
}

TEST_F(PreferWindowControllerTest, SameTabKeepsPaneAndFrame) {
    VxPreferViewController* shown = preferences->pane();
    const QRect frame = preferences->window()->geometry();
    // Opening the window has loaded a pane already, so only the change from this count matters.
    const qsizetype loads = sentEventCount("contentView");
    clickAndSettle(PreferTab::general);
    preferences->changeTab(PreferTab::general, false);
    EXPECT_EQ(preferences->pane(), shown);
    EXPECT_EQ(preferences->window()->geometry(), frame);
    EXPECT_EQ(sentEventCount("contentView"), loads) << "no pane made";
}

TEST_F(PreferWindowControllerTest, SwitchResizesByThePanesDifferenceKeepingTheTopLeft) {
    clickAndSettle(PreferTab::advanced);
    const QRect small = preferences->window()->geometry();
    const QSize smallPane = preferences->pane()->view()->size();
    // Taken once Advanced is loaded, so that only the load of General is counted below.
    const qsizetype loads = sentEventCount("contentView");

    clickAndSettle(PreferTab::general);
    const QRect large = preferences->window()->geometry();
    EXPECT_EQ(preferences->window()->windowTitle(), "General");
    EXPECT_EQ(preferences->preferWindow()->toolbar()->selectedItemIdentifier(), "0");
    EXPECT_EQ(large.topLeft(), small.topLeft());
    // What surrounds the pane keeps its size, so a pane 120 px taller makes the window exactly 120
    // px taller.
    EXPECT_EQ(large.size() - small.size(), preferences->pane()->view()->size() - smallPane);
    EXPECT_GT(large.height(), small.height());
    EXPECT_EQ(sentEventCount("contentView"), loads + 2) << "one pane, reported by the base and by the pane";

    clickAndSettle(PreferTab::advanced);
    EXPECT_EQ(preferences->window()->geometry(), small) << "switching back restores the frame";
    EXPECT_NE(qobject_cast<AdvancedViewController*>(preferences->pane()), nullptr);
}

TEST_F(PreferWindowControllerTest, OpenedNearTheBottomOfTheScreenEveryPaneStaysWhollyOnIt) {
    QWidget* window = preferences->window();
    const QRect screen = window->screen()->availableGeometry();
    const auto onScreen = [&] { return screen.contains(window->frameGeometry()); };
    // The General pane just fits there; every other tab, and General again, follow.
    window->move(screen.left(), screen.bottom() + 1 - window->frameGeometry().height());
    // QRect::bottom() is the last row inside, hence the + 1: on rows 0 to 799 a frame 500 px high
    // goes to 800 - 500 = 300 and ends on row 799.
    ASSERT_TRUE(onScreen());
    QSize pluginsSize;
    for (const PreferTab tab : {PreferTab::plugins, PreferTab::menuBar, PreferTab::dock, PreferTab::advanced,
                                PreferTab::about, PreferTab::general}) {
        preferences->changeTab(tab, false);
        // The unanimated switch gives the final size that the animated one below must reach.
        if (tab == PreferTab::plugins) pluginsSize = window->size();
        EXPECT_TRUE(onScreen()) << caseName(tab).toStdString() << " at " << window->x() << "," << window->y();
    }

    // Animated, the window moves as it grows; only the way off the screen is corrected.
    window->move(screen.left(), screen.bottom() - 150);
    // The loop ended on General, so this click is a real switch and not one to the tab already
    // shown.
    item(PreferTab::plugins)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == pluginsSize; }, 5000));
    EXPECT_TRUE(onScreen()) << window->frameGeometry().bottom();
    EXPECT_EQ(window->x(), screen.left());
}

// Stands outside the fixture, whose SetUp moves and shows the window before the test body runs.
TEST(PreferWindowControllerFirstShowing, APaneChosenBeforeTheFirstShowingSizesTheWindowAndLeavesItsPlaceOpen) {
    const auto preferences = PreferWindowController::make({allPreferTabs().begin(), allPreferTabs().end()},
                                                          PreferPaneMaker::live(), currentAppearance);
    QWidget* window = preferences->window();
    const QSize general = window->size();
    const QSize generalPane = preferences->pane()->view()->size();
    preferences->changeTab(PreferTab::plugins, false);
    // QWidget::move() and setGeometry() both set WA_Moved, so a size change before the first
    // showing must do without them.
    EXPECT_FALSE(window->testAttribute(Qt::WA_Moved)) << "the window manager still places it";
    EXPECT_EQ(window->size() - general, preferences->pane()->view()->size() - generalPane);
    preferences->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
}

TEST_F(PreferWindowControllerTest, ToolbarTagsOutsideTheTabsDoNothing) {
    VxPreferViewController* shown = preferences->pane();
    for (const int tag : {6, -1, 100}) preferences->changeTabFromSender(tag);
    EXPECT_EQ(preferences->pane(), shown);
    EXPECT_EQ(preferences->currentTab(), 0);
    // 5 is the last valid tag, just below the refused 6.
    preferences->changeTabFromSender(5);
    EXPECT_NE(qobject_cast<AboutViewController*>(preferences->pane()), nullptr);
    EXPECT_EQ(preferences->window()->windowTitle(), "About");
}

TEST_F(PreferWindowControllerTest, ClosingOnlyHides) {
    preferences->close();
    EXPECT_FALSE(preferences->window()->isVisible());
    // The same window and pane are used after close(), so closing must not delete them, as
    // WA_DeleteOnClose would.
    preferences->showWindow();
    EXPECT_TRUE(preferences->window()->isVisible());
    EXPECT_NE(preferences->pane(), nullptr);
}
