// The list of the mini window's main view: reloads, heights, tabs, the
// clipboard tip, hover, drops, row refresh and the two menus.
#include <QLabel>
#include <QMenu>

#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniMainViewFixture.h"
#include "Mini/MiniWindow.h"
#include "Mini/MiniWindowController.h"
#include "Service/HotKeyChoices.h"
#include "UI/VxImageButton.h"
#include "UI/VxPasteboardWriter.h"
#include "Util/PreferKey.h"
#include "support/LogCapture.h"

namespace {

// Counts the row list's reloads; the view still hears of each.
class Reloads {
  public:
    // Finds the list by its type among the view's children and wraps its reload hook. The hook
    // captures this object, so the object must stay where it is and end before the controller
    // does, as a local of a test body does.
    explicit Reloads(MiniMainViewController& controller) : list_(controller.view()->findChild<MiniRowList*>()) {
        previous_ = list_->owner.didReload;
        list_->owner.didReload = [this](qint64 rowCount) {
            ++count;
            // Passes the reload on to the earlier hook, because the view does its own work there;
            // without this, the act of counting would change what is tested.
            if (previous_) previous_(rowCount);
        };
    }
    // Puts the earlier hook back, or the list would go on calling into a destroyed object. Two
    // counters on one list would have to end in reverse order.
    ~Reloads() { list_->owner.didReload = previous_; }
    int count = 0;

  private:
    MiniRowList* list_;
    std::function<void(qint64)> previous_;
};

// Builds rows with distinct plugins: a count of 3 gives p0, p1 and p2, each with the item "u".
QList<MiniMainViewCellModelPtr> manyRows(MiniMainViewTest& test, int count) {
    QList<MiniMainViewCellModelPtr> rows;
    for (int i = 0; i < count; ++i) rows.append(test.pluginRow(QStringLiteral("p%1").arg(i), "u"));
    return rows;
}

}  // namespace

TEST_F(MiniMainViewTest, PublicationsWithinTheCushionGiveOneReload) {
    Reloads reloads(*controller);
    // Lists of 1, 2 and 3 rows are published without a pause. The single reload must show the last
    // of them, hence the row count of 3.
    for (int i = 1; i <= 3; ++i) model().cellModels.accept(manyRows(*this, i));
    ASSERT_TRUE(passTimersDueWithin(MiniRowList::kReloadCushionMs));
    EXPECT_EQ(reloads.count, 1);
    EXPECT_EQ(controller->rowsModel()->rowCount(), 3);
}

TEST_F(MiniMainViewTest, ATabSwitchDoesNotWaitForTheCushion) {
    Reloads reloads(*controller);
    model().cellModels.accept(manyRows(*this, 2));
    controller->showPasteHistory();
    // No time passes here, so the reload must happen within the tab switch itself. At least one is
    // asked for, as the switch may cause more.
    EXPECT_GE(reloads.count, 1);
}

TEST_F(MiniMainViewTest, WindowHeightFollowsModeAndRows) {
    showRows(manyRows(*this, 3));
    // The header takes 40 and each plain row 48, so three rows give 40 + 3 * 48 = 184.
    EXPECT_EQ(controller->view()->height(), 184);
    showRows(manyRows(*this, 12));
    // Twelve rows would need 40 + 12 * 48 = 616, but the height is capped at 496 and the rest
    // scrolls.
    EXPECT_EQ(controller->view()->height(), 496);
    showRows({});
    EXPECT_EQ(controller->view()->height(), 40);
    controller->showPasteHistory();  // full mode
    // Full mode takes the whole 496 even though the list has no rows.
    EXPECT_EQ(controller->view()->height(), 496);
}

// In its panel the window ends at the bottom of the screen's available area wherever
// the panel was left, its rows scrolling; with less room than the header the panel
// moves up for it.
TEST_F(MiniMainViewTest, InItsPanelTheWindowEndsAtTheBottomOfTheScreen) {
    MiniWindow panel;
    QWidget* view = controller->view();
    view->setParent(&panel);
    // Qt hides a widget when it is given a new parent, so the view has to be shown again.
    view->show();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QRect area = panel.screen()->availableGeometry();
    // The window gets the smaller of the height it wants and the room below its top, but never
    // less than the header. Eleven rows want the capped 496 and get 200, three rows want 184 and
    // fit into 200, and a room of 10 still gives 40.
    const struct {
        const char* name;
        int roomBelowTop;
        int rows;
        int height;
    } cases[] = {
        {"room for it all", 496, 12, 496},
        {"room for part of it", 200, 11, 200},
        {"room for the compact rows", 200, 3, 184},
        {"less room than the header", 10, 12, 40},
    };
    for (const auto& c : cases) {
        // Places the panel's top the given number of pixels above the end of the available area.
        // Top plus height is used because QRect::bottom() lies one pixel short of the true edge.
        panel.move(panel.x(), area.top() + area.height() - c.roomBelowTop);
        showRows(manyRows(*this, c.rows));
        EXPECT_EQ(panel.height(), c.height) << c.name;
        EXPECT_EQ(view->height(), c.height) << c.name;
        // In the last case this holds only if the panel has moved up, since 40 pixels do not fit
        // into the 10 below its old top.
        EXPECT_TRUE(area.contains(panel.geometry())) << c.name;
    }
}

TEST_F(MiniMainViewTest, TheFooterRowIsHigher) {
    showRows({footerRow()});
    EXPECT_EQ(controller->tableView()->rowHeight(0), 74);
    // The footer now comes second. Its height must go with the row's kind and not with its
    // position, and the row before it must return to 48.
    showRows({pluginRow("a", "1"), footerRow()});
    EXPECT_EQ(controller->tableView()->rowHeight(0), 48);
    EXPECT_EQ(controller->tableView()->rowHeight(1), 74);
}

TEST_F(MiniMainViewTest, ChoosingTheCurrentTabOnlyClearsTheHighlight) {
    enterTabState();
    ASSERT_EQ(model().currentTab.value(), MiniTabIndex::fav);
    model().hightlightedRow.accept(0);
    Reloads reloads(*controller);
    controller->tabView()->rxSelectedIndex.accept(MiniTabIndex::fav);
    // A highlight of -1 means that no row is highlighted.
    EXPECT_EQ(model().hightlightedRow.value(), -1);
    EXPECT_EQ(reloads.count, 0);

    // A different tab is the counterpart: it changes the model and does reload.
    controller->tabView()->rxSelectedIndex.accept(MiniTabIndex::news);
    EXPECT_EQ(model().currentTab.value(), MiniTabIndex::news);
    EXPECT_GE(reloads.count, 1);
}

TEST_F(MiniMainViewTest, ChoosingATabWhileSearchingReloadsButKeepsTheSearch) {
    Reloads reloads(*controller);
    controller->tabView()->rxSelectedIndex.accept(MiniTabIndex::news);
    // While the search is open the model stays on the apps tab, whatever the tab strip was told;
    // the choice only causes one reload.
    EXPECT_EQ(model().currentTab.value(), MiniTabIndex::apps);
    EXPECT_EQ(reloads.count, 1);
}

TEST_F(MiniMainViewTest, TheClipboardTabExplainsAnEmptyList) {
    // The label is looked up by its object name, so renaming it in the view breaks this test.
    auto* tip = controller->view()->findChild<QLabel*>("noDataTip");
    ASSERT_NE(tip, nullptr);
    controller->showPasteHistory();
    showRows({});
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->textFormat(), Qt::RichText);
    // The hint for an empty history is rich text, because the key combination stands in a span of
    // its own.
    EXPECT_TRUE(tip->text().contains(">Ctrl + C</span>")) << tip->text().toStdString();

    // With a search text the empty list means that nothing matched, so the tip changes its wording
    // and its format.
    QTest::keyClicks(controller->inputView(), "zzz");
    showRows({});
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->text(), qtTrId("Pasteboard-NoMatching"));

    showRows({pluginRow("a", "1")});
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(MiniMainViewTest, TheCounterCountsTheHistory) {
    auto* label = controller->view()->findChild<QLabel*>("countLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "0 " + qtTrId("clipings"));
    history.accept({WPasteboard(), WPasteboard()});
    // The counter follows the history only after a turn of the event loop.
    QTest::qWait(0);
    EXPECT_EQ(label->text(), "2 " + qtTrId("clipings"));
}

// The highlight follows the hovered row's position: two rows may belong to one plugin.
TEST_F(MiniMainViewTest, HoverHighlightsTheRowUnderThePointerOnceTheListIsStill) {
    showRows({pluginRow("app.plugin.a", "1"), pluginRow("app.plugin.a", "2")});
    // This cell is not part of the table. The controller needs only its row number, which is why a
    // bare cell will do.
    MiniMainViewCell second;
    second.row = 1;
    controller->onCellMouseIn(&second, true);  // the list has just changed under the pointer
    EXPECT_NE(model().hightlightedRow.value(), 1);

    // Moves the test's clock past the pause instead of sleeping, so the same hover now counts.
    advanceClock(MiniMainViewController::kHoverHighlightPauseMs);
    controller->onCellMouseIn(&second, true);
    EXPECT_EQ(model().hightlightedRow.value(), 1);
    MiniMainViewCell first;
    first.row = 0;
    // Leaving a row does not take the highlight away, and it does not move it to the row that was
    // left.
    controller->onCellMouseIn(&first, false);
    EXPECT_EQ(model().hightlightedRow.value(), 1);
}

TEST_F(MiniMainViewTest, DroppingARowMovesItsItemAndItsCell) {
    showRows({pluginRow("a", "1"), pluginRow("b", "2"), pluginRow("c", "3"), pluginRow("d", "4")});
    MiniRowTableModel* rows = controller->rowsModel();
    QWidget* firstCell = controller->tableView()->indexWidget(rows->index(0, 0));
    ASSERT_NE(firstCell, nullptr);
    const auto drag = VxPasteboardWriter("a", 0).mimeData();

    ASSERT_TRUE(rows->canDropMimeData(drag.get(), Qt::MoveAction, 2, 0, {}));
    // The target is an insertion point counted before the row is taken out. Dropping row 0 in
    // front of row 2 therefore reports 2, while the row ends up at index 1.
    ASSERT_TRUE(rows->dropMimeData(drag.get(), Qt::MoveAction, 2, 0, {}));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0], std::make_pair(QStringLiteral("a"), qint64(2)));
    // The very same widget must turn up at the new index: the cell is moved along and not built
    // anew.
    EXPECT_EQ(controller->tableView()->indexWidget(rows->index(1, 0)), firstCell);

    // The order is now b, a, c, d, so c is still at index 2. This drop goes upwards, where the
    // insertion point is also the final index.
    const auto third = VxPasteboardWriter("c", 2).mimeData();
    ASSERT_TRUE(rows->dropMimeData(third.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(moves[1], std::make_pair(QStringLiteral("c"), qint64(0)));
}

TEST_F(MiniMainViewTest, DropsOutsideTheRowsOrWithoutARowAreRefused) {
    showRows({pluginRow("a", "1"), pluginRow("b", "2"), footerRow()});
    MiniRowTableModel* rows = controller->rowsModel();
    const auto drag = VxPasteboardWriter("a", 0).mimeData();
    // Qt gives the drop position as a row between items, or as -1 and -1 with a valid parent when
    // the pointer is over an item itself. With three rows, the last being the footer, 2 is the
    // lowest place allowed.
    EXPECT_FALSE(rows->canDropMimeData(drag.get(), Qt::MoveAction, 3, 0, {}));                   // below the footer
    EXPECT_FALSE(rows->canDropMimeData(drag.get(), Qt::MoveAction, -1, 0, {}));                  // the empty area
    EXPECT_FALSE(rows->canDropMimeData(drag.get(), Qt::MoveAction, -1, -1, rows->index(1, 0)));  // onto a row
    EXPECT_TRUE(rows->canDropMimeData(drag.get(), Qt::MoveAction, 2, 0, {}));  // just above the footer

    QMimeData snippet;
    snippet.setText(QStringLiteral("from another application"));
    // The place is fine, so the drop is allowed at first; that the data carries no row shows only
    // when it is dropped.
    EXPECT_TRUE(rows->canDropMimeData(&snippet, Qt::CopyAction, 1, 0, {}));
    EXPECT_FALSE(rows->dropMimeData(&snippet, Qt::CopyAction, 1, 0, {}));

    // Lets the fixture's move report failure. The drop must then be refused and the failure
    // logged.
    moveAnswer = false;
    LogCapture log;
    EXPECT_FALSE(rows->dropMimeData(drag.get(), Qt::MoveAction, 2, 0, {}));
    EXPECT_TRUE(log.contains("Failed to move cell models"));
}

TEST_F(MiniMainViewTest, MoveToTopMovesTheFirstRowOfThePlugin) {
    showRows({pluginRow("a", "1"), pluginRow("b", "2"), pluginRow("b", "3")});
    controller->onCellMoveToTop("b");
    controller->onCellMoveToTop("missing");
    // Two rows carry "b" but only one move is made, and an unknown identifier makes none.
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0], std::make_pair(QStringLiteral("b"), qint64(0)));
}

TEST_F(MiniMainViewTest, TheRefreshIndicatorStopsWhenThePluginHasRunOrFailed) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        MiniMainViewCell cell;
        cell.viewModel = pluginRow("app.plugin.a", "1");
        cell.viewModel->iconImageViewState.accept(MiniMainViewCellImageViewState::onRefresh);
        LogCapture log;
        controller->onCellNeedRefreshPlugin(&cell, "app.plugin.a");
        // The call only starts the refresh, so the indicator is still on when it returns and ends
        // with the outcome sent below.
        EXPECT_EQ(cell.viewModel->iconImageViewState.value(), MiniMainViewCellImageViewState::onRefresh);
        fails ? reloads->onError(VxError::db("boom")) : reloads->onCompleted();
        // The outcome reaches the cell's model only after a turn of the event loop.
        QTest::qWait(0);
        EXPECT_EQ(cell.viewModel->iconImageViewState.value(), MiniMainViewCellImageViewState::standby);
        EXPECT_TRUE(log.contains(fails ? "Error: boom" : "Reloaded."));
        // A subject that has completed or failed delivers nothing more, so the next round needs a
        // new one.
        reloads = std::make_shared<rx::Subject<rx::Unit>>();
    }
}

// The button turns on every hover; only a hover with nothing typed, once the list is
// still, returns the window to its tabs.
TEST_F(MiniMainViewTest, HoveringTheSettingsButtonTurnsItAndMayLeaveAnEmptySearch) {
    struct Case {
        QString typed;
        bool listIsStill;
        bool tabState;
    };
    // The window has just appeared, which counts as a change of the list: the first case comes first.
    for (const Case& test : {Case{"", false, false}, Case{"", true, true}, Case{"ab", true, false}}) {
        SCOPED_TRACE(test.typed.toStdString() + (test.listIsStill ? " still" : " changing"));
        model().inputViewIsActivated.accept(true);
        model().inputViewText.accept(test.typed);
        // Setting the state above can cause a reload, so the cushion has to run out before the
        // hover is judged.
        ASSERT_TRUE(passTimersDueWithin(MiniRowList::kReloadCushionMs));
        if (test.listIsStill) advanceClock(MiniMainViewController::kSettingsHoverPauseMs);
        VxImageButton* button = controller->settingsButton();
        button->mouseIn.accept(true);
        // The rotation is animated, so the test waits until it has left zero.
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->rotation() != 0.0; }));
        // Leaving the search takes both conditions: an empty field while the list is changing
        // keeps it open, and so does "ab" in a still list.
        EXPECT_EQ(!model().inputViewIsActivated.value(), test.tabState);
        // Ends the hover, so that the next round starts with a new one.
        button->mouseIn.accept(false);
    }
}

TEST_F(MiniMainViewTest, TheSettingsMenuOffersPinningAndHidesTheDot) {
    QMenu* shown = nullptr;
    // Catches the menu instead of opening it, which would block the test. The menu then belongs to
    // the test, which deletes it each time.
    controller->popUpMenu = [&](QMenu* menu) { shown = menu; };
    for (const bool pinned : {false, true}) {
        EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::pinMini, pinned));
        model().showDotView.accept(true);
        controller->showMainContextMenu();
        ASSERT_NE(shown, nullptr);
        // value() gives null for a missing index, so a shorter menu fails at the check below and
        // does not crash.
        const QAction* pin = shown->actions().value(3);
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(pin->text(), qtTrId("Menu-Pin"));
        EXPECT_TRUE(pin->isCheckable());
        EXPECT_EQ(pin->isChecked(), pinned);
        EXPECT_FALSE(model().showDotView.value());
        delete shown;
    }
}

TEST_F(MiniMainViewTest, TheCounterMenuNamesTheHotKeyAndClears) {
    QMenu* shown = nullptr;
    controller->popUpMenu = [&](QMenu* menu) { shown = menu; };
    // While the application holds no key the entry names none, whatever is chosen.
    ASSERT_FALSE(heldPasteHistoryKey);
    // The chosen key is only a stored preference. The entry shows the key that is really held, so
    // both choices must leave the shortcut empty.
    for (const int choice : {int(PasteHistoryHotKey::commandShiftV), int(PasteHistoryHotKey::optionV)}) {
        EXPECT_TRUE(setPrefer(UserDefaults::standard(), PreferKey::togglePasteHistory, choice));
        controller->showCountViewContextMenu();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->actions().value(0)->shortcut(), QKeySequence()) << choice;
        delete shown;
    }
    // A held key is named.
    heldPasteHistoryKey = PasteHistoryHotKey::optionV;
    controller->showCountViewContextMenu();
    EXPECT_EQ(shown->actions().value(0)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_V));
    delete shown;
    heldPasteHistoryKey.reset();
    // The menu is built anew each time it is shown, so after the reset this one has no shortcut
    // again.
    controller->showCountViewContextMenu();
    const QList<QAction*> items = shown->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_TRUE(items[1]->isSeparator());
    for (int i : {2, 3, 4}) items[i]->trigger();
    // Each of the three entries after the separator passes its own number on, recorded in menu
    // order.
    EXPECT_EQ(cleared, (QList<int>{2880, 5, 15}));
    // The first entry hides the window, and nothing before it in this test may have done so.
    items[0]->trigger();
    EXPECT_EQ(hides, 1);
    delete shown;
}

TEST_F(MiniMainViewTest, APanelTornDownWhileShownLetsItsMainViewDisappearOnceWhole) {
    // A second main view, built on the fixture's own sources and services, so its restores are
    // counted by the same counter.
    auto window = std::make_unique<MiniWindowController>(
        std::make_unique<MiniMainViewController>(sources(), services()), UserDefaults::standard());
    window->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    const int restores = inputSourceRestores;
    window.reset();  // the panel and its views go before the main view
    // Exactly one more: the input source is given back even though the window was never hidden
    // first, and not a second time while the remaining parts are destroyed.
    EXPECT_EQ(inputSourceRestores, restores + 1);
}
