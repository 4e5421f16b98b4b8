// Keys, row activation and the resets around showing the mini window's main view.
#include <QKeyEvent>
#include <QLineEdit>

#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniMainViewFixture.h"

namespace {

// Hands the key straight to the controller's window-level handler, whatever widget has the focus.
// The result tells whether the handler consumed the key.
bool windowKey(MiniMainViewController& controller, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    return controller.handleWindowKey(&event);
}

}  // namespace

// A key starts a search when it brings a printable character. Down brings no text, Escape brings a
// control character, and the comma is excluded although it is printable.
TEST_F(MiniMainViewTest, TypingInTheTabStateStartsASearchWithTheCharacter) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool starts;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", true},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", true},
        {Qt::Key_ParenLeft, Qt::ShiftModifier, "(", true},
        {Qt::Key_7, Qt::KeypadModifier, "7", true},
        {0x0416, Qt::NoModifier, QString(QChar(0x0436)), true},  // a Cyrillic letter
        {Qt::Key_Down, Qt::NoModifier, {}, false},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", false},
        {Qt::Key_Comma, Qt::NoModifier, ",", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Needed in each round, since the case before may have left the search open.
        enterTabState();
        ASSERT_FALSE(model().inputViewIsActivated.value());
        // The handler reports the key as not consumed even when it starts the search, yet the
        // field must already hold the character when it returns.
        EXPECT_FALSE(windowKey(*controller, c.key, c.modifiers, c.text));
        EXPECT_EQ(model().inputViewIsActivated.value(), c.starts);
        EXPECT_EQ(controller->inputView()->text(), c.starts ? c.text : QString());
        // The field and the model have to agree. A null QString equals an empty one, so it stands
        // for "no text" in both comparisons.
        EXPECT_EQ(model().inputViewText.value(), c.starts ? c.text : QString());
    }
}

TEST_F(MiniMainViewTest, KeysWithControlOrAltAreNoSearch) {
    enterTabState();
    EXPECT_FALSE(windowKey(*controller, Qt::Key_Left, Qt::AltModifier, {}));
    // With Ctrl held the key still brings text, here the control character 1, so having text is
    // not enough to start a search. Both keys are left unconsumed for others to handle.
    EXPECT_FALSE(windowKey(*controller, Qt::Key_A, Qt::ControlModifier, "\x01"));
    EXPECT_FALSE(model().inputViewIsActivated.value());
}

TEST_F(MiniMainViewTest, CtrlVSearchesForTheClipboardTextAndIsConsumedWithout) {
    struct Case {
        std::optional<QString> clipboard;
        bool searches;
    };
    const Case cases[] = {
        {std::nullopt, false},  // no text on the clipboard: consumed, nothing changes
        {QString(""), true},    // empty text is text: the field opens empty
        {QStringLiteral("abc"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard.value_or("(none)").toStdString());
        enterTabState();
        clipboard = c.clipboard;
        // The counter runs on across the cases, so each one is measured against its own starting
        // value. Opening the search adds one switch; an ignored Ctrl+V adds none.
        const int switches = inputSourceSwitches;
        // Consumed in all three cases, even when there is no text to search for.
        EXPECT_TRUE(windowKey(*controller, Qt::Key_V, Qt::ControlModifier, {}));
        EXPECT_EQ(model().inputViewIsActivated.value(), c.searches);
        EXPECT_EQ(model().inputViewText.value(), c.clipboard.value_or(QString()));
        EXPECT_EQ(controller->inputView()->text(), c.clipboard.value_or(QString()));
        EXPECT_EQ(inputSourceSwitches, switches + (c.searches ? 1 : 0));
    }
}

TEST_F(MiniMainViewTest, CtrlDigitsSelectThePluginTabs) {
    enterTabState();
    // The tab state starts on fav, so fav comes last: as the first case it would pass without any
    // change of tab.
    const std::pair<int, MiniTabIndex> cases[] = {
        {Qt::Key_2, MiniTabIndex::news}, {Qt::Key_3, MiniTabIndex::quick}, {Qt::Key_1, MiniTabIndex::fav}};
    for (const auto& [key, tab] : cases) {
        EXPECT_TRUE(windowKey(*controller, key, Qt::ControlModifier, {}));
        EXPECT_EQ(model().currentTab.value(), tab);
        // The tab strip keeps its own selection, which must follow the model when the change comes
        // from the keyboard.
        EXPECT_EQ(controller->tabView()->selectedIndex, tab);
    }
}

TEST_F(MiniMainViewTest, ReturnHandsAPluginRowWithoutActionToItsPlugin) {
    showRows({pluginRow("app.plugin.a", "item-1"), pluginRow("app.plugin.b", "item-2")});
    // Highlights are counted from zero, so this is the second row, and its plugin and item
    // identifiers are the ones expected in the click record.
    model().hightlightedRow.accept(1);
    QTest::keyClick(controller->inputView(), Qt::Key_Return);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0], std::make_pair(QStringLiteral("app.plugin.b"), QStringLiteral("item-2")));
    // Handing the item to its plugin does not hide the window.
    EXPECT_EQ(hides, 0);
}

TEST_F(MiniMainViewTest, ReturnInAnEmptySearchChangesNothing) {
    // The fixture starts with the search open, so the key reaches an empty field with no rows
    // below it.
    QTest::keyClick(controller->inputView(), Qt::Key_Return);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(model().inputViewIsActivated.value());
}

// Digits count rows from one, so Ctrl+2 runs the row at index 1. In the tab state the same keys
// choose a tab instead.
TEST_F(MiniMainViewTest, CtrlDigitInTheFieldRunsThatRow) {
    const auto rows = showRows({pluginRow("app.plugin.a", "1"), pluginRow("app.plugin.b", "2")});
    // The switch style gives the row an action of its own, which posts a notification.
    rows[1]->displayStyle.accept(MiniWinDisplayStyle::switchStyle(true));
    QList<QVariantMap> switches;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        VxAppNotification::miniWinSwitchChanged, [&](const Notification& note) { switches.append(note.userInfo); });
    QTest::keyClick(controller->inputView(), Qt::Key_2, Qt::ControlModifier);
    // Removed before the first ASSERT, which could leave the test early. The notification centre
    // is shared and would then keep a callback holding references to locals that are gone.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(model().hightlightedRow.value(), 1);
    ASSERT_EQ(switches.size(), 1);
    EXPECT_EQ(switches[0].value(VxAppNotification::miniWinKeyPluginID).toString(), "app.plugin.b");
    EXPECT_EQ(hides, 0);
}

TEST_F(MiniMainViewTest, BackspaceInAnEmptyFieldLeavesOnlyTheFullWindow) {
    QTest::keyClick(controller->inputView(), Qt::Key_Backspace);  // search tab: compact
    EXPECT_TRUE(model().inputViewIsActivated.value());

    controller->showPasteHistory();  // clipboard tab: full
    // Leaving the search by Backspace depends on full mode, so the rest would prove nothing
    // without it.
    ASSERT_EQ(model().windowMode.value(), MiniMainViewModel::MiniWinMode::full);
    QTest::keyClick(controller->inputView(), Qt::Key_X);
    // The field goes from "x" to empty and the search stays open. Only a Backspace that finds the
    // field already empty closes it.
    QTest::keyClick(controller->inputView(), Qt::Key_Backspace);  // deletes the text
    EXPECT_TRUE(model().inputViewIsActivated.value());
    QTest::keyClick(controller->inputView(), Qt::Key_Backspace);
    EXPECT_FALSE(model().inputViewIsActivated.value());
}

TEST_F(MiniMainViewTest, ArrowsInTheFieldMoveTheHighlight) {
    showRows({pluginRow("a", "1"), pluginRow("b", "2"), pluginRow("c", "3")});
    // From row 0, two steps down give 2 and one step up gives 1. The field has the focus all the
    // while, so it must pass the arrows on to the list.
    model().hightlightedRow.accept(0);
    QTest::keyClick(controller->inputView(), Qt::Key_Down);
    QTest::keyClick(controller->inputView(), Qt::Key_Down);
    EXPECT_EQ(model().hightlightedRow.value(), 2);
    QTest::keyClick(controller->inputView(), Qt::Key_Up);
    EXPECT_EQ(model().hightlightedRow.value(), 1);
}

TEST_F(MiniMainViewTest, EveryClickOnARowTellsItsPlugin) {
    const auto rows = showRows({pluginRow("app.plugin.a", "1"), pluginRow("app.plugin.b", "2"), footerRow()});
    VxTableView* table = controller->tableView();
    // Sends the click to the native window, so that Qt itself finds the widget under the point, as
    // with a real mouse. visualRect answers in viewport coordinates, hence the mapping to the
    // window.
    const auto clickRow = [&](int row) {
        const QPoint inViewport = table->visualRect(controller->rowsModel()->index(row, 0)).center();
        QTest::mouseClick(table->window()->windowHandle(), Qt::LeftButton, {},
                          table->viewport()->mapTo(table->window(), inViewport));
    };
    clickRow(1);
    // The row is already the highlighted one by now; a second click on it must still be reported.
    clickRow(1);
    // The footer's own button opens the preferences; the rest of its row is a row like any other.
    const QRect footer = table->visualRect(controller->rowsModel()->index(2, 0));
    // Two pixels in from the row's corner, to stay clear of the button.
    QTest::mouseClick(table->window()->windowHandle(), Qt::LeftButton, {},
                      table->viewport()->mapTo(table->window(), footer.topLeft() + QPoint(2, 2)));
    QTest::qWait(0);  // the clicked row's own action runs after the click
    ASSERT_EQ(clicks.size(), 3);
    EXPECT_EQ(clicks[0], std::make_pair(QStringLiteral("app.plugin.b"), QStringLiteral("2")));
    EXPECT_EQ(clicks[1], clicks[0]);
    EXPECT_EQ(clicks[2].first, MiniMainViewCellModel::kFavFooterIdentifier);
    EXPECT_EQ(model().hightlightedRow.value(), 2);
    EXPECT_EQ(hides, 0);
}

TEST_F(MiniMainViewTest, HidingResetsToAnEmptySearch) {
    controller->showPasteHistory();
    QTest::keyClicks(controller->inputView(), "note");
    ASSERT_EQ(model().inputViewText.value(), "note");
    // Hiding alone triggers the reset, and it is complete when hide returns, as no event loop runs
    // before the checks.
    controller->view()->hide();
    EXPECT_EQ(model().currentTab.value(), MiniTabIndex::apps);
    EXPECT_TRUE(model().inputViewIsActivated.value());
    EXPECT_EQ(model().inputViewText.value(), QString());
    EXPECT_EQ(controller->inputView()->text(), QString());
    // The typed text is kept in the search history although the field and the model are cleared.
    EXPECT_EQ(model().pasteboardSearchHistory.last(), "note");
    // Hiding gives the input source back exactly once.
    EXPECT_EQ(inputSourceRestores, 1);
}
