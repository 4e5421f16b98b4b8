/*
 * Checks the view model's state apart from list building: tab and window mode, the highlighted
 * row, remembered texts, running and moving rows, the pin setting and the Escape key. The tests
 * write to the model's relays or call its methods, then compare the relays' values with what the
 * fake sources recorded. Activation, tab, window mode and highlight hang together: activating or
 * leaving the field changes the tab, and the mode and highlight follow. The two text histories,
 * one for the search and one for the clipboard, are fed by rememberSearchText and walked by
 * moveUpInSearchingState.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "Mini/FakeMiniSources.h"
#include "Mini/MiniWindow.h"
#include "Util/PreferKey.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"

namespace {

class MiniMainViewModelTest : public ::testing::Test {
  protected:
    // Four rows on the search tab: three applications and the web search.
    void listFourSearchRows() {
        // The results are put in place before the text is typed, so the fake's answer to "x"
        // already carries all three.
        fake.apps.accept({appResult("a", "a.desktop"), appResult("b", "b.desktop"), appResult("c", "c.desktop")});
        model.inputViewText.accept("x");
        ASSERT_EQ(model.cellModels.value().size(), 4);
    }

    FakeMiniSources fake;
    MiniMainViewModel model{fake.sources()};
};

}  // namespace

TEST_F(MiniMainViewModelTest, StartsOnTheSearchTabWithAnActiveEmptyFieldAndTheFirstRowHighlighted) {
    EXPECT_EQ(model.currentTab.value(), MiniTabIndex::apps);
    EXPECT_TRUE(model.inputViewIsActivated.value());
    // The highlight stands at 0 even with no rows, so callers have to check it against the list,
    // as executeForCurRow does.
    EXPECT_EQ(model.hightlightedRow.value(), 0);
    EXPECT_TRUE(model.cellModels.value().isEmpty());
    EXPECT_EQ(model.windowMode.value(), MiniMainViewModel::MiniWinMode::compact);
    EXPECT_EQ(model.cachedCurrentNormalTab, MiniTabIndex::fav);
    // The clipboard history starts with one empty text, unlike the search history; pressing up on
    // a fresh clipboard tab therefore recalls an empty filter.
    EXPECT_EQ(model.pasteboardSearchHistory, QStringList{QString()});
    // The first text reaction started a search and a calculation for the empty text.
    EXPECT_EQ(fake.searched, QStringList{QString()});
    EXPECT_EQ(fake.calculated, QStringList{QString()});
}

TEST_F(MiniMainViewModelTest, ActivationSwitchesBetweenSearchAndTheLastNormalTab) {
    // With no normal tab visited, the cached one is the favourites. On a normal tab no row is
    // highlighted, which is written as -1.
    model.inputViewIsActivated.accept(false);  // no normal tab shown yet
    EXPECT_EQ(model.currentTab.value(), MiniTabIndex::fav);
    EXPECT_EQ(model.windowMode.value(), MiniMainViewModel::MiniWinMode::full);
    EXPECT_EQ(model.hightlightedRow.value(), -1);

    // Showing a normal tab is what stores it as the one to return to, so the later deactivation
    // leads to news and not to the favourites.
    model.currentTab.accept(MiniTabIndex::news);
    model.inputViewIsActivated.accept(true);
    EXPECT_EQ(model.currentTab.value(), MiniTabIndex::apps);
    EXPECT_EQ(model.windowMode.value(), MiniMainViewModel::MiniWinMode::compact);
    EXPECT_EQ(model.hightlightedRow.value(), 0);

    model.inputViewIsActivated.accept(false);
    EXPECT_EQ(model.currentTab.value(), MiniTabIndex::news);

    // The clipboard tab stays when the field is activated on it, and is no normal tab to return to.
    model.currentTab.accept(MiniTabIndex::paste);
    model.inputViewIsActivated.accept(true);
    EXPECT_EQ(model.currentTab.value(), MiniTabIndex::paste);
    EXPECT_EQ(model.windowMode.value(), MiniMainViewModel::MiniWinMode::full);
    EXPECT_EQ(model.cachedCurrentNormalTab, MiniTabIndex::news);
}

// The dot shows while the list of plugins with updates has entries and goes out when it becomes
// empty.
TEST_F(MiniMainViewModelTest, TheUpdateDotFollowsThePluginUpdateList) {
    fake.pluginUpdates.accept({"app.tavo.weather"});
    EXPECT_TRUE(model.showDotView.value());
    fake.pluginUpdates.accept({});
    EXPECT_FALSE(model.showDotView.value());
}

TEST_F(MiniMainViewModelTest, HighlightMarksExactlyOneRowAndPublishesOnlyChanges) {
    listFourSearchRows();
    const auto rows = model.cellModels.value();
    model.hightlightedRow.accept(2);
    int publications = 0;
    rx::DisposeBag bag;
    for (const auto& row : rows)
        bag.add(row->highlighted.asObservable().skip(1).subscribe([&](const bool&) { ++publications; }));

    // Moving from 2 to 3 publishes twice: row 2 turns false and row 3 turns true. Rows 0 and 1
    // keep their value and publish nothing.
    model.hightlightedRow.accept(3);
    EXPECT_EQ(publications, 2);
    for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->highlighted.value(), i == 3) << i;
    // A highlight of -1 matches no row, so the marked row is cleared and none takes its place.
    model.hightlightedRow.accept(-1);
    for (const auto& row : rows) EXPECT_FALSE(row->highlighted.value());
}

// Down goes from the last of four rows (3) back to 0. Up stops at 0, where it turns to the text
// history instead of wrapping to 3, and it does nothing at -1.
TEST_F(MiniMainViewModelTest, ArrowKeysMoveTheHighlightDownWithWrapAndUpWithout) {
    model.hightlightedRow.accept(-1);
    model.moveDownInSearchingState();  // no rows
    EXPECT_EQ(model.hightlightedRow.value(), 0);

    listFourSearchRows();
    model.hightlightedRow.accept(3);
    model.moveDownInSearchingState();
    EXPECT_EQ(model.hightlightedRow.value(), 0);
    model.moveDownInSearchingState();
    EXPECT_EQ(model.hightlightedRow.value(), 1);
    model.moveUpInSearchingState();
    EXPECT_EQ(model.hightlightedRow.value(), 0);
    model.moveUpInSearchingState();  // empty history: the highlight stays
    EXPECT_EQ(model.hightlightedRow.value(), 0);
    model.hightlightedRow.accept(-1);
    model.moveUpInSearchingState();
    EXPECT_EQ(model.hightlightedRow.value(), -1);
}

// The history is stored oldest first, so the walk starts at its end and begins again there after
// the oldest text. The highlight has to be 0 after each recall, since up on a lower row would move
// the highlight instead of recalling a text.
TEST_F(MiniMainViewModelTest, UpOnTheFirstRowWalksTheHistoryFromNewestToOldestAndAround) {
    model.searchHistory = {"old", "middle", "new"};
    model.inputViewText.accept("typed");
    QStringList recalled;
    for (int press = 0; press < 4; ++press) {
        model.moveUpInSearchingState();
        recalled.append(model.inputViewText.value());
        EXPECT_EQ(model.hightlightedRow.value(), 0);
    }
    EXPECT_EQ(recalled, (QStringList{"new", "middle", "old", "new"}));
}

// Up recalls the single empty text that a new clipboard history holds, and this replaces the
// filter.
TEST_F(MiniMainViewModelTest, UpOnTheClipboardTabWithAFreshHistoryClearsTheFilter) {
    model.currentTab.accept(MiniTabIndex::paste);
    model.inputViewText.accept("filter");
    model.moveUpInSearchingState();
    EXPECT_EQ(model.inputViewText.value(), QString());
}

TEST_F(MiniMainViewModelTest, RememberingKeepsTenDistinctTextsOfTheCurrentTab) {
    // The tab is chosen before the text is remembered, because the tab decides which history
    // receives it.
    const auto remember = [this](MiniTabIndex tab, const QString& text) {
        model.currentTab.accept(tab);
        model.inputViewText.accept(text);
        model.rememberSearchText();
    };
    // Neither a blank text nor a text typed on a normal tab is kept.
    remember(MiniTabIndex::apps, " \t ");
    remember(MiniTabIndex::fav, "on a normal tab");
    EXPECT_TRUE(model.searchHistory.isEmpty());

    remember(MiniTabIndex::apps, "a");
    remember(MiniTabIndex::apps, "b");
    // A repeated text moves to the newest place rather than appearing twice: a, b, a leaves b, a.
    remember(MiniTabIndex::apps, "a");
    EXPECT_EQ(model.searchHistory, (QStringList{"b", "a"}));
    remember(MiniTabIndex::apps, " a");  // compared untrimmed: another text
    EXPECT_EQ(model.searchHistory, (QStringList{"b", "a", " a"}));

    model.searchHistory.clear();
    // Eleven texts exceed the limit of ten by one, so the oldest, "1", drops out.
    for (int i = 1; i <= 11; ++i) remember(MiniTabIndex::apps, QString::number(i));
    EXPECT_EQ(model.searchHistory.size(), 10);
    EXPECT_EQ(model.searchHistory.first(), "2");
    EXPECT_EQ(model.searchHistory.last(), "11");

    // The clipboard tab appends to its own history, behind the empty text it started with.
    remember(MiniTabIndex::paste, "png");
    EXPECT_EQ(model.pasteboardSearchHistory, (QStringList{QString(), "png"}));
}

// The highlight is checked against the list before use: 0 with no rows gives false and an error in
// the log. With four rows, 3 is the web search, which runs with the typed text as its term.
TEST_F(MiniMainViewModelTest, RunningTheHighlightedRowNeedsARowInTheList) {
    LogCapture log;
    EXPECT_FALSE(model.executeForCurRow());  // no rows, highlight 0
    EXPECT_EQ(log.errors(), QStringList{"Invalid row."});

    listFourSearchRows();
    model.hightlightedRow.accept(3);
    EXPECT_TRUE(model.executeForCurRow());
    ASSERT_EQ(fake.rows.webSearches.size(), 1);
    EXPECT_EQ(fake.rows.webSearches.first().term, "x");
}

TEST_F(MiniMainViewModelTest, MovingARowChecksBothIndexesBeforeAskingTheService) {
    listFourSearchRows();
    // Four rows allow the indexes 0 to 3, for the source as well as the target. A bad index
    // returns false without the service being asked.
    EXPECT_FALSE(model.moveCellModel(2, 5));
    EXPECT_FALSE(model.moveCellModel(-1, 0));
    EXPECT_FALSE(model.moveCellModel(4, 0));
    EXPECT_TRUE(fake.moves.empty());

    EXPECT_TRUE(model.moveCellModel(2, 0));
    fake.moveAccepted = false;
    // Row 0 is still "a.desktop" after "c.desktop" was moved to 0: the model does not reorder its
    // own list on success. The refused move returns false but was passed to the service all the
    // same.
    EXPECT_FALSE(model.moveCellModel(0, 1));
    EXPECT_EQ(fake.moves, (std::vector<std::pair<QString, qint64>>{{"c.desktop", 0}, {"a.desktop", 1}}));
}

TEST_F(MiniMainViewModelTest, TogglingPinStoresTheFlipAndReportsTheOldState) {
    // The starting value is stored first, so the flips do not depend on what the settings held
    // before.
    EXPECT_TRUE(setPrefer(fake.settings, PreferKey::pinMini, false));
    LogCapture log;
    model.togglePinned();
    EXPECT_TRUE(preferBool(fake.settings, PreferKey::pinMini));
    EXPECT_TRUE(log.messages().contains("Will set pinned as: true"));

    const QJsonObject last = savedUsageEvents().last().toObject();
    EXPECT_EQ(last["name"].toString(), "miniWinPinned");
    // The event carries the state before the flip, as text, while the log line above names the new
    // state.
    EXPECT_EQ(last["properties"].toObject()["Pinned"].toString(), "false");

    model.togglePinned();
    EXPECT_FALSE(preferBool(fake.settings, PreferKey::pinMini));
}

TEST_F(MiniMainViewModelTest, SearchTextIsNeverWrittenToTheLog) {
    LogCapture log;
    model.inputViewText.accept("my secret query");
    model.rememberSearchText();
    // The text has just been remembered, so up recalls it; this takes the history path through the
    // log check as well.
    model.moveUpInSearchingState();
    for (const QString& line : log.messages()) EXPECT_FALSE(line.contains("secret")) << line.toStdString();
    // Only the length is logged: "my secret query" has 15 characters. Expecting this line also
    // proves that the capture was receiving messages.
    EXPECT_TRUE(log.messages().contains("query forx1 (15 characters)"));
}

TEST_F(MiniMainViewModelTest, EscapeHidesTheMiniWindowOnlyWhenPressedInIt) {
    MiniWindow mini;
    QWidget other;
    const auto pressEscapeIn = [](QWidget& window) {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // The key goes to the window itself rather than to a chosen widget, and only once the
        // window is active.
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    };

    pressEscapeIn(other);
    EXPECT_EQ(fake.hides, 0);
    pressEscapeIn(mini);
    EXPECT_EQ(fake.hides, 1);
    QTest::keyClick(mini.windowHandle(), Qt::Key_A);
    EXPECT_EQ(fake.hides, 1);
    // Where no window manager takes the focus from a hidden window, the shown-again
    // mini window gets its key presses while another window still counts as active.
    pressEscapeIn(other);
    mini.show();
    QTest::keyClick(mini.windowHandle(), Qt::Key_Escape);
    // Exactly 2 shows both that the Escape in the other window was not counted and that the one in
    // the mini window was, though it was not activated again.
    EXPECT_EQ(fake.hides, 2);
}
