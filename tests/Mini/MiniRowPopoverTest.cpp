// The popover beside a mini-window row: which rows have one, where it opens,
// hovering between plugins, the settle after scrolling, the arrow keys, and
// every event that closes it.
#include <QCursor>
#include <QElapsedTimer>
#include <QScrollBar>

#include "Mini/MiniHeaderView.h"
#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniMainViewFixture.h"
#include "Popover/PopUpQuickLookViewController.h"
#include "Popover/PopUpViewController.h"
#include "Popover/VxPopUp.h"
#include "support/DrainMain.h"
#include "support/TimerWaits.h"

namespace {

SurfaceData::PopOver listContent(int rows) {
    SurfaceData::PopOver popover;
    for (int i = 0; i < rows; ++i) popover.listData.append(SurfaceData::PopOverItem{QStringLiteral("row %1").arg(i)});
    return popover;
}

class MiniRowPopoverTest : public MiniMainViewTest {
  protected:
    void SetUp() override {
        MiniMainViewTest::SetUp();
        // Away from the view: a window closing sends an enter event to whatever is under the pointer.
        QCursor::setPos(QPoint(799, 599));
        popovers.insert("list.a", listContent(2));
        popovers.insert("list.b", listContent(3));
        SurfaceData::PopOver tabs;
        tabs.type = SurfaceData::PopoverType::tabs;
        tabs.tabsData.append(SurfaceData::PopOverTab{"tab", listContent(1).listData});
        popovers.insert("tabs.c", tabs);
        popovers.insert("empty.d", listContent(0));
    }
    void TearDown() override {
        controller->closeRowPopover();
        MiniMainViewTest::TearDown();
    }

    MiniMainViewCellModelPtr row(const QString& identifier, bool hasPopovers = true) {
        MiniMainViewCellModelPtr made = pluginRow(identifier, identifier + ".item");
        made->hasPopovers = hasPopovers;
        return made;
    }
    MiniMainViewCellModelPtr clipboardRow() {
        auto made =
            std::make_shared<MiniMainViewCellModel>("paste.1", "paste.1", 0, Category::paste, rowServices.services());
        WPasteboard entry;
        entry.string = "copied text";
        entry.timestamp = QDateTime::currentDateTime();
        made->pasteboardItems = QList<WPasteboard>{entry};
        return made;
    }
    void showPluginRows() {
        showRows({row("list.a"), row("list.a"), row("list.b"), row("tabs.c"), row("empty.d"), row("plain", false),
                  clipboardRow()});
        advanceClock(1000);
    }
    MiniMainViewCell* cell(int index) const {
        return qobject_cast<MiniMainViewCell*>(
            controller->tableView()->indexWidget(controller->rowsModel()->index(index, 0)));
    }
    // Cells are made after the reload cushion, which a busy machine may stretch.
    void hover(int index, bool inside = true) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return cell(index) != nullptr; }));
        cell(index)->isMouseIn.accept(inside);
    }
    QString openFor() const {
        VxPopUp* popUp = controller->rowPopUp();
        return popUp != nullptr && popUp->window()->isVisible() ? popUp->pluginIdentifier() : QString();
    }
};

TEST_F(MiniRowPopoverTest, RowsWithContentOpenTheirPopoverBesideTheRow) {
    showPluginRows();
    struct Case {
        QString identifier;
        bool opens;
    };
    for (const Case& c : QList<Case>{{"list.a", true},
                                     {"tabs.c", true},
                                     {"empty.d", false},
                                     {"plain", false},
                                     {"paste.1", true},
                                     {"missing", false}}) {
        SCOPED_TRACE(c.identifier.toStdString());
        controller->presentPopUp(c.identifier);
        EXPECT_EQ(openFor(), c.opens ? c.identifier : QString());
        if (!c.opens) {
            EXPECT_EQ(controller->rowPopUp(), nullptr);  // the one open before is closed
        }
    }
    controller->presentPopUp("list.a");
    QWidget* window = controller->rowPopUp()->window();
    // Never grabbing the pointer or taking the keyboard.
    EXPECT_NE(window->windowType(), Qt::Popup);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // The test screen leaves not half the list's width beside the panel: the list opens
    // below it, whole, centred under the row. Never over the panel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0) != nullptr; }));
    const QRect rowFrame(cell(0)->mapToGlobal(QPoint()), cell(0)->size());
    const QRect panel = controller->view()->window()->frameGeometry();
    const QRect listFrame = window->geometry();
    EXPECT_FALSE(listFrame.intersects(panel));
    EXPECT_EQ(listFrame.top(), panel.bottom() + 1);
    EXPECT_NEAR(listFrame.center().x(), rowFrame.center().x(), 1);
    EXPECT_EQ(listFrame.width(), PopUpViewController::kWidth);
    EXPECT_NE(qobject_cast<PopUpViewController*>(controller->rowPopUp()->page()), nullptr);

    // So does the preview, wider still.
    controller->presentPopUp("paste.1");
    auto* preview = qobject_cast<PopUpQuickLookViewController*>(controller->rowPopUp()->page());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->viewModel.pasteboardItem.value()->string, "copied text");
    const QRect previewFrame = controller->rowPopUp()->window()->geometry();
    EXPECT_FALSE(previewFrame.intersects(panel));
    EXPECT_EQ(previewFrame.top(), panel.bottom() + 1);
    EXPECT_EQ(previewFrame.size(), PopUpQuickLookViewController::kSize);
}

TEST_F(MiniRowPopoverTest, APopoverNarrowerBesideThePanelWhereTheSideIsShort) {
    showPluginRows();
    QWidget* panelWindow = controller->view()->window();
    // Dragged partly off the screen's left edge: the right side has room for most of a popover.
    panelWindow->move(-150, panelWindow->y());
    const QRect panel = panelWindow->frameGeometry();
    const int room = panelWindow->screen()->availableGeometry().right() - panel.right();
    ASSERT_LT(room, PopUpViewController::kWidth);
    ASSERT_GE(room, PopUpQuickLookViewController::kSize.width() / 2);
    for (const char* identifier : {"paste.1", "list.a"}) {
        SCOPED_TRACE(identifier);
        controller->presentPopUp(identifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !openFor().isEmpty(); }));
        VxPopUp* popUp = controller->rowPopUp();
        const QRect frame = popUp->window()->geometry();
        EXPECT_EQ(frame.left(), panel.right() + 1);
        EXPECT_EQ(frame.width(), room);
        EXPECT_EQ(popUp->page()->view()->width(), room);
    }
}

TEST_F(MiniRowPopoverTest, HoverSwitchesPluginsOnlyWhenThePointerStays) {
    showPluginRows();
    hover(0);
    EXPECT_EQ(openFor(), "list.a");
    VxPopUp* first = controller->rowPopUp();
    // Another row of the same plugin keeps its popover.
    hover(0, false);
    hover(1);
    EXPECT_EQ(controller->rowPopUp(), first);

    // B takes over after the switch delay.
    hover(1, false);
    hover(2);
    EXPECT_EQ(openFor(), "list.a");
    ASSERT_TRUE(passTimersDueWithin(MiniMainViewController::kPopUpSwitchDelayMs));
    ASSERT_NE(controller->rowPopUp(), nullptr);
    EXPECT_EQ(openFor(), "list.b");

    // Leaving A's row again before the delay keeps B's popover.
    hover(2, false);
    hover(0);
    hover(0, false);
    ASSERT_TRUE(passTimersDueWithin(MiniMainViewController::kPopUpSwitchDelayMs));
    EXPECT_EQ(openFor(), "list.b");

    // The list reloads before the switch delay ends, and B's cell now draws C's
    // row: the pointer is on C, so B's popover does not open.
    controller->presentPopUp("list.a");
    hover(2, false);
    hover(2);
    const QPointer<MiniMainViewCell> pointed = cell(2);
    controller->closeRowPopover();  // as typing does
    model().cellModels.accept({row("list.a"), row("list.a"), row("tabs.c"), row("list.b")});
    controller->view()->findChild<MiniRowList*>()->flushPendingReload();
    ASSERT_EQ(cell(2), pointed);
    advanceClock(1000);
    hover(2);
    ASSERT_TRUE(passTimersDueWithin(MiniMainViewController::kPopUpSwitchDelayMs));
    EXPECT_EQ(openFor(), "tabs.c");

    // Rows that just moved under a resting pointer open nothing.
    controller->closeRowPopover();
    showRows({row("list.a"), row("list.b")});
    advanceClock(MiniMainViewController::kPopUpHoverPauseMs / 2);
    hover(0);
    EXPECT_EQ(controller->rowPopUp(), nullptr);
}

TEST_F(MiniRowPopoverTest, TheHighlightedRowsPopoverComesBackWhenScrollingStops) {
    QList<MiniMainViewCellModelPtr> rows;
    for (int i = 0; i < 30; ++i) rows.append(row(i == 3 ? "list.b" : "list.a"));
    showRows(rows);
    model().hightlightedRow.accept(3);
    QElapsedTimer sinceScroll;
    sinceScroll.start();
    controller->tableView()->verticalScrollBar()->setValue(0);
    controller->tableView()->verticalScrollBar()->setValue(40);
    EXPECT_EQ(controller->rowPopUp(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->rowPopUp() != nullptr; }, 10'000));
    EXPECT_GE(sinceScroll.elapsed(), earliestFiring(MiniMainViewController::kPopUpSettleDelayMs))
        << "the popover waits for the scrolling to settle";
    EXPECT_TRUE(QTest::qWaitFor([&] { return openFor() == "list.b"; }, 10'000)) << openFor().toStdString();

    // No highlighted row: nothing opens.
    controller->closeRowPopover();
    model().hightlightedRow.accept(-1);
    controller->tableView()->verticalScrollBar()->setValue(80);
    ASSERT_TRUE(passTimersDueWithin(MiniMainViewController::kPopUpSettleDelayMs));
    EXPECT_EQ(controller->rowPopUp(), nullptr);
}

TEST_F(MiniRowPopoverTest, ArrowKeysOpenTheHighlightedRowsPopover) {
    showPluginRows();
    model().hightlightedRow.accept(1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(controller->handleFieldKey(&down));
    EXPECT_EQ(openFor(), "list.b");
}

TEST_F(MiniRowPopoverTest, EachClosingEventClosesIt) {
    showPluginRows();
    const QList<std::pair<const char*, std::function<void()>>> events{
        {"typing", [&] { model().inputViewText.accept("a"); }},
        {"input state", [&] { model().inputViewIsActivated.accept(!model().inputViewIsActivated.value()); }},
        {"status item click",
         [&] {
             VxAppNotification::MenuBarClicked{"other", ""}.post(notifications);
         }},
        {"header", [&] { controller->view()->findChild<MiniHeaderView*>()->isMouseIn.accept(true); }},
        {"window hidden", [&] { controller->view()->hide(); }},
    };
    for (const auto& [name, event] : events) {
        SCOPED_TRACE(name);
        controller->view()->show();
        controller->view()->findChild<MiniHeaderView*>()->isMouseIn.accept(false);
        model().inputViewIsActivated.accept(true);
        showPluginRows();
        controller->presentPopUp("list.a");
        ASSERT_EQ(openFor(), "list.a");
        event();
        drainMain();
        EXPECT_EQ(controller->rowPopUp(), nullptr);
    }
}

}  // namespace
