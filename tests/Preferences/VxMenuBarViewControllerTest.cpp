/*
 * Clicks through the menu bar pane and compares what its rows show with what the fake behind it
 * recorded. The fixture publishes two plugins, builds the pane on the fake's actions and defaults,
 * and waits for its window to be exposed. A click travels from a cell through the pane to
 * FakeChoices, which logs the call, and the stored state then comes back to the rows. A changed
 * choice reorders the rows, so cells are looked up again by identifier instead of being kept.
 */
#include "Preferences/VxMenuBarViewController.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "Preferences/ChoicePanesTestSupport.h"
#include "Preferences/VxPluginCell.h"
#include "support/SentEvents.h"

using namespace choicetest;

namespace {

const auto kOnMenuBar = static_cast<qint64>(Surface::menubar);

class VxMenuBarViewControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Beta starts out chosen and Alpha does not, which puts "b" in row 0 although Alpha comes
        // first by name.
        choices.publish({offering("a", "Alpha"), offering("b", "Beta", true, kOnMenuBar)});
        pane = std::make_unique<VxMenuBarViewController>(choices.menuBar(), choices.menuBarActions(), choices.defaults);
        pane->view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane->view()));
    }

    RadioPluginCell* cell(int row) const { return qobject_cast<RadioPluginCell*>(pane->cellAt(row)); }
    // The row showing that plugin; the chosen ones come first.
    RadioPluginCell* cellOf(const QString& identifier) const {
        // The loop ends at the first row without a cell, so an unlisted identifier gives null. The
        // click helpers use the result directly, so they need a listed plugin.
        for (int row = 0; RadioPluginCell* found = cell(row); ++row) {
            if (found->viewModel()->identifier == identifier) return found;
        }
        return nullptr;
    }
    void clickRadio(const QString& identifier) const {
        RadioPluginCell* target = cellOf(identifier);
        // The click goes to the cell and not to the button, 2 pixels inside the button's left
        // edge: a button at x 10 is hit at x 12.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->radioButton()->x() + 2, 2));
    }
    void clickTitle(const QString& identifier) const {
        QTest::mouseClick(cellOf(identifier), Qt::LeftButton, {}, QPoint(60, 10));
    }
    static qreal titleAlpha(RadioPluginCell* target) {
        return target->titleLabel()->palette().color(QPalette::WindowText).alphaF();
    }

    // Declared before the pane, so it is destroyed after it and outlives the pane that was built
    // on it.
    FakeChoices choices;
    std::unique_ptr<VxMenuBarViewController> pane;
};

using Calls = QList<std::pair<QString, bool>>;

}  // namespace

TEST_F(VxMenuBarViewControllerTest, RadioReportsItsNewStateAndARowClickTogglesOnce) {
    EXPECT_EQ(cell(0)->viewModel()->identifier, "b");
    EXPECT_TRUE(cell(0)->radioButton()->isChecked());

    clickRadio("a");
    EXPECT_EQ(choices.menuBarCalls, (Calls{{"a", true}}));
    EXPECT_TRUE(cellOf("a")->radioButton()->isChecked());
    EXPECT_EQ(cell(0)->viewModel()->identifier, "a");  // chosen, and first by name

    clickRadio("a");
    EXPECT_EQ(choices.menuBarCalls, (Calls{{"a", true}, {"a", false}}));
    EXPECT_FALSE(cellOf("a")->radioButton()->isChecked());

    // At this point "b" is on and "a" is off, so the two title clicks must report false and then
    // true, with one call for each click.
    clickTitle("b");
    clickTitle("a");
    EXPECT_EQ(choices.menuBarCalls, (Calls{{"a", true}, {"a", false}, {"b", false}, {"a", true}}));
    EXPECT_FALSE(pane->tableView()->selectionModel()->hasSelection());
}

TEST_F(VxMenuBarViewControllerTest, ARefusedChangeShowsTheStoredStateAgain) {
    choices.refuse = true;
    clickRadio("a");
    clickRadio("b");
    // A refused request is still logged, so both calls appear here while the stored choices stay
    // as they were.
    EXPECT_EQ(choices.menuBarCalls, (Calls{{"a", true}, {"b", false}}));
    EXPECT_FALSE(cellOf("a")->radioButton()->isChecked());
    EXPECT_TRUE(cellOf("b")->radioButton()->isChecked());
}

TEST_F(VxMenuBarViewControllerTest, ItemsOffDimsAndLocksTheRowsUntilSwitchedOnAgain) {
    EXPECT_TRUE(pane->menuCheckbox()->isChecked());
    pane->menuCheckbox()->click();
    EXPECT_FALSE(choices.defaults.object(rawValue(PreferKey::showMenuBar)).toBool());
    EXPECT_FALSE(pane->menuCheckbox()->isChecked());
    EXPECT_FALSE(pane->tableView()->isEnabled());
    for (const char* identifier : {"a", "b"}) {
        EXPECT_FALSE(cellOf(identifier)->radioButton()->isEnabled());
        // The tolerance leaves room for rounding: an 8-bit alpha of 128 reads back as 128 / 255,
        // about 0.502.
        EXPECT_NEAR(titleAlpha(cellOf(identifier)), 0.5, 0.01);
    }

    // Written from elsewhere, the setting reaches the pane as well.
    ASSERT_TRUE(choices.defaults.set(rawValue(PreferKey::showMenuBar), true));
    EXPECT_TRUE(pane->menuCheckbox()->isChecked());
    // Two clicks go from on to off and back to on, which shows that the box still writes the
    // setting after a change from outside.
    pane->menuCheckbox()->click();
    pane->menuCheckbox()->click();
    EXPECT_TRUE(choices.defaults.object(rawValue(PreferKey::showMenuBar)).toBool());
    EXPECT_TRUE(pane->tableView()->isEnabled());
    EXPECT_TRUE(cellOf("a")->radioButton()->isEnabled());
    EXPECT_NEAR(titleAlpha(cellOf("a")), 1.0, 0.01);
    EXPECT_TRUE(choices.menuBarCalls.isEmpty());
}

TEST_F(VxMenuBarViewControllerTest, EveryRowHasThePluginMenuAndGetPluginsNamesThePane) {
    emit pane->tableView()->customContextMenuRequested(QPoint(40, pluginRowHeight / 2));
    // Two rows end at 2 * pluginRowHeight, so this point lies below the list and must add no
    // second menu.
    emit pane->tableView()->customContextMenuRequested(QPoint(40, 3 * pluginRowHeight + 10));
    ASSERT_EQ(choices.menus.size(), 1);
    EXPECT_EQ(choices.menus[0], std::make_pair(QString("b"), QString("menubarPreferenceCell")));
    for (QMenu* menu : pane->tableView()->findChildren<QMenu*>()) menu->close();

    pane->getPluginsButton()->click();
    EXPECT_EQ(choices.opened, QList<QUrl>{QUrl("https://tavo.app")});
    EXPECT_EQ(lastEventProperties("prefGetPluginButtonClicked")["from"].toString(), "pref-menu-bar");
}
