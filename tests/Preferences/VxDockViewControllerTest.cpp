/*
 * Drives the dock pane, a table of radio rows with a none row on top, over fake choices that
 * record each call and keep the stored identifier. A click on a row or its button goes through the
 * pane to the dock actions, and the buttons then show what is stored, not what was clicked. The
 * tests therefore check three things together: the calls made, the stored value and the checked
 * buttons.
 */
#include "Preferences/VxDockViewController.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "Preferences/ChoicePanesTestSupport.h"
#include "Preferences/VxDockNoneCell.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"

using namespace choicetest;

namespace {

class VxDockViewControllerTest : public ::testing::Test {
  protected:
    // The third plugin is published with false and must get no row. Clicks need a window on
    // screen, so the set-up waits until it is exposed.
    void SetUp() override {
        choices.publish({offering("a", "Alpha"), offering("b", "Beta"), offering("off", "Off", false)});
        pane = std::make_unique<VxDockViewController>(choices.dock(), choices.dockActions());
        pane->view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane->view()));
    }

    // Gives null for a row that does not exist or holds another kind of cell, so a test that uses
    // the result directly relies on the row being there.
    RadioPluginCell* cell(int row) const { return qobject_cast<RadioPluginCell*>(pane->cellAt(row)); }
    VxDockNoneCell* noneCell() const { return qobject_cast<VxDockNoneCell*>(pane->cellAt(0)); }
    QString stored() const { return choices.defaults.object(rawValue(PreferKey::dockPluginID)).toString(); }
    // Writes the setting directly, past the dock actions, so dockCalls stays empty.
    void choose(const QString& identifier) {
        ASSERT_TRUE(choices.defaults.set(rawValue(PreferKey::dockPluginID), identifier));
    }

    // The point lies on the title, away from the radio button, so the click counts as one on the
    // row.
    static void clickTitle(QWidget* target) { QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(60, 10)); }
    // Aims just inside the button's left edge and near the bottom of the row, where the click
    // still has to count as one on the button.
    static void clickRadio(QWidget* target, QAbstractButton* radio) {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(radio->x() + 2, target->height() - 2));
    }
    bool noSelection() const { return !pane->tableView()->selectionModel()->hasSelection(); }

    // Declared before the pane, so it is destroyed after it; the pane is built from its dock and
    // actions.
    FakeChoices choices;
    std::unique_ptr<VxDockViewController> pane;
};

}  // namespace

TEST_F(VxDockViewControllerTest, NoneRowFirstThenTheListedPlugins) {
    EXPECT_EQ(pane->tableView()->model()->rowCount(), int(pane->viewModel().cellModels.value().size()) + 1);
    ASSERT_NE(noneCell(), nullptr);
    EXPECT_EQ(noneCell()->titleLabel()->text(), qtTrId("Pref-None"));
    EXPECT_FALSE(noneCell()->iconView()->pixmap().isNull());
    EXPECT_TRUE(noneCell()->radioButton()->isChecked());
    EXPECT_EQ(cell(1)->viewModel()->identifier, "a");
    EXPECT_EQ(cell(2)->viewModel()->identifier, "b");
    // Rows 0 to 2 are the none row, a and b; the plugin published with false has none.
    EXPECT_EQ(pane->cellAt(3), nullptr);
}

TEST_F(VxDockViewControllerTest, RowClicksChooseOnceAndLeaveNoSelection) {
    // Starts from a plugin, so that choosing the none row is a real change.
    choose("a");
    clickTitle(noneCell());
    EXPECT_EQ(choices.dockCalls, QStringList{kNone});
    EXPECT_EQ(stored(), kNone);
    EXPECT_TRUE(noSelection());

    // Events are compared with a count taken beforehand, so those sent earlier do not matter.
    // Choosing by the row must add no radio event and no radio log line, though the button
    // changes.
    const qsizetype radioEvents = sentEventCount("prefPluginRadio");
    LogCapture log;
    clickTitle(cell(2));
    EXPECT_EQ(choices.dockCalls, (QStringList{kNone, "b"}));
    EXPECT_EQ(stored(), "b");
    EXPECT_TRUE(noSelection());
    EXPECT_EQ(sentEventCount("prefPluginRadio"), radioEvents);
    EXPECT_FALSE(log.contains("Radio button changed"));
    EXPECT_TRUE(cell(2)->radioButton()->isChecked());
    EXPECT_FALSE(noneCell()->radioButton()->isChecked());
}

TEST_F(VxDockViewControllerTest, RadioOnChoosesAndRadioOffKeepsTheChoice) {
    clickRadio(cell(1), cell(1)->radioButton());
    EXPECT_EQ(choices.dockCalls, QStringList{"a"});
    EXPECT_EQ(stored(), "a");
    EXPECT_TRUE(cell(1)->radioButton()->isChecked());
    EXPECT_FALSE(noneCell()->radioButton()->isChecked());

    // The chosen row's button reports off: nothing is called and it shows on again.
    const qsizetype radioEvents = sentEventCount("prefPluginRadio");
    clickRadio(cell(1), cell(1)->radioButton());
    EXPECT_EQ(choices.dockCalls, QStringList{"a"});
    EXPECT_TRUE(cell(1)->radioButton()->isChecked());
    // The click is still reported as a radio event, even though it changes no choice.
    EXPECT_EQ(sentEventCount("prefPluginRadio"), radioEvents + 1);
    clickRadio(noneCell(), noneCell()->radioButton());
    EXPECT_EQ(stored(), kNone);
    // The none row keeps its choice in the same way: this second click adds no call, so the list
    // ends with one entry for each real change.
    clickRadio(noneCell(), noneCell()->radioButton());
    EXPECT_EQ(choices.dockCalls, (QStringList{"a", kNone}));
    EXPECT_TRUE(noneCell()->radioButton()->isChecked());
}

TEST_F(VxDockViewControllerTest, ARefusedChoiceShowsTheStoredOneAgain) {
    // The call is still recorded but nothing is stored, so the clicked button has to go off again
    // and the none row, chosen at the start, stays on.
    choices.refuse = true;
    clickRadio(cell(2), cell(2)->radioButton());
    EXPECT_EQ(choices.dockCalls, QStringList{"b"});
    EXPECT_FALSE(cell(2)->radioButton()->isChecked());
    EXPECT_TRUE(noneCell()->radioButton()->isChecked());
}

TEST_F(VxDockViewControllerTest, PluginRowsHaveThePluginMenuAndGetPluginsNamesThePane) {
    const auto rowCentre = [this](int row) {
        return QPoint(40, pane->tableView()->rowViewportPosition(row) + pluginRowHeight / 2);
    };
    // Neither the none row nor the empty space below the last row has a plugin to show a menu for.
    // The signal is emitted directly, with a point in the table's viewport.
    emit pane->tableView()->customContextMenuRequested(rowCentre(0));
    emit pane->tableView()->customContextMenuRequested(QPoint(40, 4 * pluginRowHeight + 10));
    EXPECT_TRUE(choices.menus.isEmpty());
    emit pane->tableView()->customContextMenuRequested(rowCentre(2));
    ASSERT_EQ(choices.menus.size(), 1);
    EXPECT_EQ(choices.menus[0], std::make_pair(QString("b"), QString("dockPreferenceCell")));
    // Closes what the request may have opened, so no menu is left up when the button is clicked
    // next.
    for (QMenu* menu : pane->tableView()->findChildren<QMenu*>()) menu->close();

    pane->getPluginsButton()->click();
    EXPECT_EQ(choices.opened, QList<QUrl>{QUrl("https://tavo.app")});
    EXPECT_EQ(lastEventProperties("prefGetPluginButtonClicked")["from"].toString(), "pref-dock");
}
