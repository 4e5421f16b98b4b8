// The mini window's list of rows on its own: the reload cushion, cells made for
// the rows on screen and bound to the next rows there, the highlight, the owner's
// blocks, moving rows and the clipboard tab's empty-list tip.
#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "Mini/MiniCellTestSupport.h"
#include "Mini/MiniRowList.h"
#include "Mini/MiniRowTableModel.h"
#include "Mini/MiniSearchResultCell.h"
#include "UI/VxTableView.h"
#include "support/LogCapture.h"
#include "support/TimerWaits.h"

namespace {

// Each call builds new model objects, though the identifiers repeat from call to call. Two lists
// of the same length therefore differ by pointer, which is how the tests tell a cell bound to new
// rows from one still on the old.
QList<MiniMainViewCellModelPtr> rows(int count) {
    QList<MiniMainViewCellModelPtr> made;
    for (int i = 0; i < count; ++i) made << makeRowModel(QStringLiteral("app.plugin.p%1").arg(i));
    return made;
}

class MiniRowListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        list.owner.cellDelegate = &delegate;
        list.owner.didReload = [this](qint64 count) { reloads << count; };
        list.resize(640, 4 * 48);  // four rows on screen
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Null when the row has no cell, so the tests also use it to ask whether a cell was made at
    // all.
    QWidget* cell(int row) { return list.tableView()->indexWidget(list.rowsModel()->index(row, 0)); }
    // setRows() alone leaves the rows pending; the flush shows them without waiting out the
    // cushion.
    void showRows(const QList<MiniMainViewCellModelPtr>& shown) {
        list.setRows(shown);
        list.flushPendingReload();
        QTest::qWait(0);  // the table lays its rows out a turn later, and only then scrolls
    }

    // Declared before the list, which is handed its address in SetUp(), so it is destroyed after
    // the list.
    RecordingCellDelegate delegate;
    MiniRowList list{48.0};
    // The row count of each reload in order, so a test sees both how many reloads ran and which
    // rows each one showed.
    QList<qint64> reloads;
};

}  // namespace

TEST_F(MiniRowListTest, RowsWithinTheCushionGiveOneReloadThatAFlushBringsForward) {
    // No event loop turn passes between these calls, so the three sets collapse into one reload of
    // the last: {3}, not {1, 2, 3}.
    for (int count = 1; count <= 3; ++count) list.setRows(rows(count));
    EXPECT_TRUE(reloads.isEmpty());
    ASSERT_TRUE(passTimersDueWithin(MiniRowList::kReloadCushionMs));
    EXPECT_EQ(reloads, QList<qint64>{3});
    EXPECT_EQ(list.rowsModel()->rowCount(), 3);

    list.setRows(rows(5));
    list.flushPendingReload();
    EXPECT_EQ(reloads, (QList<qint64>{3, 5}));
    list.flushPendingReload();  // nothing pending
    // Waiting out a whole cushion shows that the first flush also used up the pending reload; a
    // leftover timer would add a second 5.
    ASSERT_TRUE(passTimersDueWithin(MiniRowList::kReloadCushionMs));
    EXPECT_EQ(reloads, (QList<qint64>{3, 5}));
}

// The answer to a keystroke after a pause shows without waiting; rows that follow a
// reload within the cushion wait for its end and show together.
TEST_F(MiniRowListTest, RowsAfterAQuietCushionShowAtTheNextTurnAndABurstAfterThemWaitsForItsEnd) {
    list.setRows(rows(2));
    EXPECT_TRUE(reloads.isEmpty()) << "rows set in one turn are shown together, after it";
    // Started before the reload, so that it is never behind the list's own cushion.
    QElapsedTimer sinceReload;
    sinceReload.start();
    ASSERT_TRUE(passTimersDueWithin(0));
    EXPECT_EQ(reloads, QList<qint64>{2});

    // This set falls inside the cushion opened by the reload of 2. A turn of the event loop must
    // not show it, and the 4 rows set next replace it before it is ever drawn.
    list.setRows(rows(3));
    ASSERT_TRUE(passTimersDueWithin(0));
    list.setRows(rows(4));
    // Only a machine stalled for most of a cushion between these lines cannot tell.
    const bool withinCushion = sinceReload.elapsed() < MiniRowList::kReloadCushionMs / 2;
    // On a stalled machine the 3 rows may rightly have had a reload of their own, so the exact
    // sequence is checked only when time allowed it. That the last reload shows 4 rows holds
    // either way.
    if (withinCushion) {
        EXPECT_EQ(reloads, QList<qint64>{2});
    }
    ASSERT_TRUE(passTimersDueWithin(MiniRowList::kReloadCushionMs));
    EXPECT_EQ(reloads.last(), 4);
    if (withinCushion) {
        EXPECT_EQ(reloads, (QList<qint64>{2, 4}));
    }
}

TEST_F(MiniRowListTest, CellsAreMadeForTheRowsOnScreenAndDrawTheNextRowsThere) {
    int scrolls = 0;
    list.owner.didScroll = [&] { ++scrolls; };
    const auto shown = rows(100);
    showRows(shown);
    ASSERT_NE(cell(0), nullptr);
    EXPECT_NE(cell(3), nullptr);
    EXPECT_EQ(cell(50), nullptr);
    auto* first = static_cast<MiniMainViewCell*>(cell(0));
    EXPECT_EQ(first->delegate, &delegate);
    EXPECT_EQ(first->viewModel, shown[0]);

    list.tableView()->scrollTo(list.rowsModel()->index(50, 0));
    EXPECT_GT(scrolls, 0);
    const auto onScreen = list.tableView()->visibleRowRange(100);
    ASSERT_TRUE(onScreen);
    const int top = onScreen->first;
    // The first screen held rows 0 to 3. A top row beyond 3 means the two screens share no row, so
    // row 0 can stand for a cell off screen.
    ASSERT_GT(top, 3);
    ASSERT_NE(cell(top), nullptr);

    // The next rows: a cell on screen draws the row now at its place when that
    // row needs its class; another class gets a new cell, and cells off screen go.
    const QPointer<QWidget> kept = cell(top);
    // A QPointer turns null when its widget is deleted, so the checks after the reload can ask
    // whether a cell is gone without touching freed memory.
    const QPointer<QWidget> otherClass = cell(top + 1);
    const QPointer<QWidget> offScreen = cell(0);
    ASSERT_FALSE(otherClass.isNull());
    ASSERT_FALSE(offScreen.isNull());
    auto next = rows(100);
    next[top + 1] = makeRowModel("app.search.result", Category::apps);
    next[top + 1]->displayStyle.accept(MiniWinDisplayStyle::of(MiniWinDisplayStyle::Kind::searchResult));
    showRows(next);
    ASSERT_EQ(cell(top), kept);
    auto* rebound = static_cast<MiniMainViewCell*>(cell(top));
    EXPECT_EQ(rebound->viewModel, next[top]);
    EXPECT_EQ(rebound->row, top);
    // The order matters: the old model changes last, so a cell still listening to it would
    // overwrite the label with the old title.
    next[top]->title.accept("new row's title");
    shown[top]->title.accept("old row's title");
    EXPECT_EQ(rebound->titleLabel()->shownText(), "new row's title");
    EXPECT_TRUE(otherClass.isNull());
    EXPECT_NE(qobject_cast<MiniSearchResultCell*>(cell(top + 1)), nullptr);
    EXPECT_TRUE(offScreen.isNull());
    EXPECT_EQ(cell(0), nullptr);

    // Fewer rows: the cells of the rows that went go with them.
    showRows(rows(2));
    // Row top no longer exists among two rows, so even the cell that survived the previous reload
    // is deleted.
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(list.rowsModel()->rowCount(), 2);
    EXPECT_NE(cell(0), nullptr);
    EXPECT_NE(cell(1), nullptr);
}

TEST_F(MiniRowListTest, ARowThatComesUnderARestingPointerIsHoveredOnceThePointerMoves) {
    showRows(rows(10));
    auto* pointed = static_cast<MiniMainViewCell*>(cell(1));
    ASSERT_NE(pointed, nullptr);
    // The real cursor is moved as well as the event sent, so that the pointer truly rests over the
    // cell while the rows are replaced beneath it.
    QCursor::setPos(pointed->mapToGlobal(pointed->rect().center()));
    QTest::mouseMove(pointed, pointed->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pointed->isMouseIn.value(); }));

    // Drops the first hover, so that whatever is recorded from here on comes from the reload or
    // the later move.
    delegate.mouseIns.clear();
    const auto next = rows(10);
    showRows(next);
    ASSERT_EQ(cell(1), pointed);
    QTest::qWait(20);
    // A report that the pointer left is allowed, and so is none; only a new hover would be wrong.
    for (const auto& heard : delegate.mouseIns) EXPECT_FALSE(heard.isMouseIn) << "the rows moved, not the pointer";

    QTest::mouseMove(pointed, pointed->rect().center() + QPoint(1, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pointed->isMouseIn.value(); }));
    ASSERT_FALSE(delegate.mouseIns.empty());
    EXPECT_TRUE(delegate.mouseIns.back().isMouseIn);
    EXPECT_EQ(delegate.mouseIns.back().cell, pointed);
    EXPECT_EQ(pointed->viewModel, next[1]);
}

TEST_F(MiniRowListTest, TheHighlightedRowIsMadeHighlightedAndScrolledTo) {
    // No rows exist yet: the list has to remember the highlight and apply it when rows arrive.
    list.highlightRow(2);
    const auto shown = rows(100);
    showRows(shown);
    EXPECT_TRUE(shown[2]->highlighted.value());
    EXPECT_FALSE(shown[1]->highlighted.value());

    list.highlightRow(60);
    // Row 60 starts far below the four on screen, so having a cell right after the call shows that
    // the list scrolled there and made it without another turn.
    EXPECT_NE(cell(60), nullptr);
    EXPECT_TRUE(shown[60]->highlighted.value());
}

TEST_F(MiniRowListTest, ClicksOnRowsAndTheFooterGoToTheOwner) {
    QList<qint64> clicked;
    int footerClicks = 0;
    list.owner.rowClicked = [&](qint64 row) { clicked << row; };
    list.owner.footerClicked = [&] { ++footerClicks; };
    auto shown = rows(2);
    shown << std::make_shared<MiniMainViewCellModel>(
        MiniMainViewCellModel::kFavFooterIdentifier, MiniMainViewCellModel::kFavFooterUniqueID,
        MiniMainViewCellModel::kFavFooterIndex, Category::fav, quietRowServices());
    showRows(shown);
    VxTableView& table = *list.tableView();
    // visualRect() is in viewport coordinates, hence the click is sent to the viewport and not to
    // the table.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(list.rowsModel()->index(1, 0)).center());
    EXPECT_EQ(clicked, QList<qint64>{1});
    EXPECT_TRUE(table.selectionModel()->selectedRows().isEmpty());

    auto* footer = qobject_cast<MiniFooterCell*>(cell(2));
    ASSERT_NE(footer, nullptr);
    footer->addPluginButton()->click();
    EXPECT_EQ(footerClicks, 1);
}

TEST_F(MiniRowListTest, ARowMovesWithItsCellOnlyWhenItsModelMoved) {
    bool modelMoves = false;
    QList<std::pair<qint64, qint64>> asked;
    list.owner.moveModel = [&](qint64 from, qint64 to) {
        asked.append({from, to});
        return modelMoves;
    };
    showRows(rows(4));
    QWidget* first = cell(0);
    EXPECT_FALSE(list.moveRow(0, 2));
    EXPECT_EQ(cell(0), first);

    modelMoves = true;
    EXPECT_TRUE(list.moveRow(0, 2));
    // The target is a gap counted before the row is taken out. Moving 0 to 2 in a, b, c, d gives
    // b, a, c, d, so the cell ends at row 1, not 2.
    EXPECT_EQ(cell(1), first);
    EXPECT_EQ(asked, (QList<std::pair<qint64, qint64>>{{0, 2}, {0, 2}}));

    // A drop lands the same way; one the owner refuses is reported.
    modelMoves = false;
    // mimeData() hands its result to the caller, so the test has to delete it.
    const std::unique_ptr<QMimeData> drag(list.rowsModel()->mimeData({list.rowsModel()->index(3, 0)}));
    ASSERT_NE(drag, nullptr);
    LogCapture log;
    EXPECT_FALSE(list.rowsModel()->dropMimeData(drag.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(asked.last(), std::make_pair(qint64(3), qint64(0)));
    EXPECT_TRUE(log.contains("Failed to move cell models"));
}

TEST_F(MiniRowListTest, OnlyTheClipboardTabExplainsAnEmptyListOnceItsRowsAreShown) {
    auto* tip = list.findChild<QLabel*>("noDataTip");
    ASSERT_NE(tip, nullptr);
    enum class Tip { none, howToAdd, noMatch };
    struct Case {
        MiniRowList::EmptyListContext context;
        int rowCount;
        Tip tip;
    };
    // A tip needs the first flag and zero rows; the second flag picks which text. The last case
    // leaves an empty list with the tip hidden, which the steps after the loop start from.
    const Case cases[] = {
        {{true, false}, 0, Tip::howToAdd},
        {{true, true}, 0, Tip::noMatch},
        {{true, false}, 2, Tip::none},
        {{false, false}, 0, Tip::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tip));
        list.setEmptyListContext(c.context);
        showRows(rows(c.rowCount));
        EXPECT_EQ(tip->isVisible(), c.tip != Tip::none);
        if (c.tip == Tip::howToAdd) {
            EXPECT_EQ(tip->textFormat(), Qt::RichText);
            EXPECT_TRUE(tip->text().contains(">Ctrl + C</span>")) << tip->text().toStdString();
        } else if (c.tip == Tip::noMatch) {
            EXPECT_EQ(tip->textFormat(), Qt::PlainText);
            EXPECT_EQ(tip->text(), qtTrId("Pasteboard-NoMatching"));
        }
    }
    list.setEmptyListContext({true, false});
    EXPECT_FALSE(tip->isVisible()) << "the tip waits for the rows it explains";
    // Empty rows replace empty rows here, and the reload must still run, because it is what brings
    // the tip up for the new context.
    list.setRows({});
    ASSERT_TRUE(passTimersDueWithin(MiniRowList::kReloadCushionMs));
    EXPECT_TRUE(tip->isVisible());
}
