/*
 * Checks one row cell on its own, without the list around it. Most tests build a row model, let
 * boundCell join it to a cell and a RecordingCellDelegate, then push values through the model or
 * send Qt events to the cell, and read the result from the cell's widgets or from what the
 * delegate recorded. Cells bound by hand get their model before setupViews, which applies it. The
 * last tests open the real context menu and reuse a cell for another row, where the order of steps
 * matters most.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "DataModel/WPlugin.h"
#include "Mini/MiniCellTestSupport.h"
#include "Mini/MiniRowColors.h"
#include "Popover/PopUpLoadingIndicator.h"
#include "UI/VxImageButton.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

namespace {

using IconStyle = MiniMainViewCellModel::IconStyle;
using Kind = MiniWinDisplayStyle::Kind;

TEST(MiniMainViewCell, EveryDisplayStyleNamesACellClassThatExists) {
    // The kinds are written out by hand, so a new kind is checked only once it is added here.
    for (const Kind kind : {Kind::mainText, Kind::prefixText, Kind::postfixText, Kind::badgeText, Kind::switch_,
                            Kind::default_, Kind::searchResult, Kind::singleLineSearchResult}) {
        const QString identifier = MiniWinDisplayStyle::of(kind).cellIdentifier();
        const std::unique_ptr<MiniMainViewCell> cell(MiniMainViewCell::makeCell(identifier));
        // The next line dereferences the cell, so a null must end the test here.
        ASSERT_NE(cell, nullptr) << identifier.toStdString();
        // The class name comes from Qt's meta-object. A subclass that lacks Q_OBJECT would report
        // its base class's name and fail here.
        EXPECT_EQ(QString::fromLatin1(cell->metaObject()->className()), identifier);
    }
    // An identifier the factory does not know gives null, even if it names a real widget class
    // such as QWidget.
    EXPECT_EQ(MiniMainViewCell::makeCell("MiniFooterCell"), nullptr);
    EXPECT_EQ(MiniMainViewCell::makeCell("QWidget"), nullptr);
}

TEST(MiniMainViewCell, IconOutlineFollowsTheRowsIconStyle) {
    struct Case {
        IconStyle style;
        int width;
        qreal radius;
        bool clips;
    };
    // The circle's radius is half the width, rounded up to whole pixels: 25 gives 12.5 and so 13,
    // while 24 gives 12 and 32 gives 16. The rounded style keeps a radius of 4, and the default
    // style neither rounds nor clips.
    const Case cases[] = {
        {IconStyle::default_, 32, 0, false}, {IconStyle::rounded, 32, 4, true}, {IconStyle::circle, 25, 13, true},
        {IconStyle::circle, 24, 12, true},   {IconStyle::circle, 32, 16, true},
    };
    for (const Case& c : cases) {
        const auto model = makeRowModel("icon.plugin");
        model->iconStyle = c.style;
        MiniMainViewCell cell;
        // The circle's radius depends on the width, so the size is fixed before setupViews applies
        // the style.
        cell.iconView()->setFixedSize(c.width, c.width);
        cell.viewModel = model;
        cell.setupViews();
        EXPECT_EQ(cell.iconView()->cornerRadius(), c.radius) << "width " << c.width;
        EXPECT_EQ(cell.iconView()->clipsToBounds(), c.clips) << "width " << c.width;
    }
}

TEST(MiniMainViewCell, ShowsTheModelsTextsAndIconAsTheyChange) {
    RecordingCellDelegate delegate;
    const auto model = makeRowModel("texts.plugin");
    const auto cell = boundCell(model, &delegate);
    EXPECT_EQ(cell->titleLabel()->text(), "----");
    EXPECT_EQ(cell->titleLabel()->textColor(), miniTitleColor());
    EXPECT_EQ(cell->detailLabel()->textColor(), miniDetailColor());

    // The tags are there on purpose. Comparing the text alone would not show whether they get
    // rendered, so the label's format is checked as well.
    model->title.accept("<b>Weather</b>");
    model->detail.accept("Sunny");
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    model->icon.accept(icon);
    EXPECT_EQ(cell->titleLabel()->text(), "<b>Weather</b>");
    EXPECT_EQ(cell->titleLabel()->textFormat(), Qt::PlainText) << "plugin texts are never markup";
    EXPECT_EQ(cell->detailLabel()->text(), "Sunny");
    EXPECT_EQ(cell->iconView()->image(), icon);
}

TEST(MiniMainViewCell, HighlightedRowIsFilledWithTheHighlightColour) {
    RecordingCellDelegate delegate;
    const auto model = makeRowModel("fill.plugin");
    const auto cell = boundCell(model, &delegate);
    // Draws the cell into a fresh transparent image. Passing only DrawChildren leaves out the
    // window background that QWidget::render paints by default, so a pixel has alpha 0 unless the
    // cell itself painted there.
    const auto pixelAt = [&](QPoint point) {
        QImage image(cell->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        cell->render(&image, {}, {}, QWidget::DrawChildren);
        return image.pixelColor(point);
    };
    const QPoint corner(1, 1);  // clear of icon and texts

    EXPECT_EQ(pixelAt(corner).alpha(), 0);
    model->highlighted.accept(true);
    EXPECT_TRUE(cell->highlighted());
    EXPECT_EQ(pixelAt(corner).rgba(), miniHighlightColor().current().rgba());
    model->highlighted.accept(false);
    EXPECT_EQ(pixelAt(corner).alpha(), 0);
}

TEST(MiniMainViewCell, HoverNamesTheCellSoTwoRowsOfOnePluginStayApart) {
    RecordingCellDelegate delegate;
    // Both rows carry the same plugin identifier, so only the cell pointer and its row number can
    // tell them apart.
    const auto first = boundCell(makeRowModel("same.plugin"), &delegate, 0);
    const auto second = boundCell(makeRowModel("same.plugin"), &delegate, 1);
    int entered = 0;
    second->mouseEnteredBlock = [&] { ++entered; };
    delegate.mouseIns.clear();  // each told its starting state at set-up

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(second.get(), &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(second.get(), &leave);

    // One record for the enter and one for the leave. The size is asserted because the lines below
    // index into the list.
    ASSERT_EQ(delegate.mouseIns.size(), 2u);
    EXPECT_EQ(delegate.mouseIns[0].cell, second.get());
    EXPECT_EQ(delegate.mouseIns[0].cell->row, 1);
    EXPECT_TRUE(delegate.mouseIns[0].isMouseIn);
    EXPECT_FALSE(delegate.mouseIns[1].isMouseIn);
    // The block runs on entering only; the leave event must not count.
    EXPECT_EQ(entered, 1);
}

TEST(MiniMainViewCell, RefreshMarksTheRowRefreshingAndAsksTheOwner) {
    RecordingCellDelegate delegate;
    const auto model = makeRowModel("refresh.plugin");
    const auto cell = boundCell(model, &delegate);

    cell->iconView()->refreshButton()->click();

    // One click has three effects: the model's state changes, the delegate hears the plugin's
    // identifier, and the icon view swaps its button for the spinner. No event loop runs in
    // between, so all of them must happen within the click.
    EXPECT_EQ(model->iconImageViewState.value(), MiniMainViewCellImageViewState::onRefresh);
    EXPECT_EQ(delegate.refreshed, QStringList{"refresh.plugin"});
    EXPECT_TRUE(cell->iconView()->updateIndicator()->isAnimating());
    EXPECT_EQ(cell->iconView()->refreshButtonOpacity(), 0.0);
}

TEST(MiniMainViewCell, RowsWithoutAPluginHaveNoMenuAndNoRefresh) {
    // Declared first so that it is destroyed last, after the cells and menus that are made while
    // it is in place.
    TempDatabase database;
    RecordingCellDelegate delegate;
    // The category decides, not the identifier: apps and paste rows get no menu and no refresh,
    // while the fav row below gets both.
    for (const Category category : {Category::apps, Category::paste}) {
        const auto cell = boundCell(makeRowModel("not.a.plugin", category), &delegate);
        EXPECT_EQ(cell->makeContextMenu(), nullptr);
        EXPECT_TRUE(cell->iconView()->disableRefresh);
    }
    const auto plugin = boundCell(makeRowModel("a.plugin", Category::fav), &delegate);
    EXPECT_FALSE(plugin->iconView()->disableRefresh);
    EXPECT_NE(plugin->makeContextMenu(), nullptr);
    EXPECT_EQ(MiniMainViewCell().makeContextMenu(), nullptr) << "no model, no menu";
}

// Flattens a menu into one list so that order and grouping are compared together: entry A, a
// separator and entry B become "A", "-", "B".
QStringList titles(const QMenu& menu) {
    QStringList result;
    for (const QAction* item : menu.actions()) result << (item->isSeparator() ? "-" : item->text());
    return result;
}

TEST(MiniMainViewCell, RowMenuPutsMoveToTopAfterThePluginHeader) {
    TempDatabase database;
    // Name and version together form the menu's first entry, "Menu Plugin 3".
    PluginRow("menu.plugin").name("Menu Plugin").version("3").store();
    RecordingCellDelegate delegate;
    // The application's plugin menu, over the plugin stored above.
    const auto cell = boundCell(
        makeRowModel("menu.plugin", Category::fav, {MiniRowActions::live(), MiniRowSources::live()}), &delegate);

    const std::unique_ptr<QMenu> menu = cell->makeContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titles(*menu), QStringList({"Menu Plugin 3", "-", "Move to Top", "-", "Options", "Refresh", "-",
                                          "Category", "Disable", "Show in File Manager", "Check for Update"}));
    EXPECT_EQ(menu->objectName(), "miniWinCell");

    // Entry 0 is the header and 1 the separator, so 2 is "Move to Top". The test below relies on
    // the same position.
    menu->actions()[2]->trigger();
    EXPECT_EQ(delegate.movedToTop, QStringList{"menu.plugin"});
}

TEST(MiniMainViewCell, FocusRingShowsExactlyWhileTheRowMenuIsOpen) {
    TempDatabase database;
    RecordingCellDelegate delegate;
    const auto cell = boundCell(makeRowModel("ring.plugin"), &delegate);
    bool ringWhileOpen = false;
    QStringList shownTitles;
    // Sending the context menu event does not return until the menu closes. The checks are
    // therefore queued beforehand, and the zero timer fires inside the menu's own event loop.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        ringWhileOpen = cell->drawFocusRing();
        // Taken while the popup is open, as the menu need not exist any more once the event has
        // been handled.
        shownTitles = titles(*popup);
        popup->close();  // closed without choosing
    });

    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), cell->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(cell.get(), &event);

    EXPECT_TRUE(ringWhileOpen);
    EXPECT_TRUE(shownTitles.contains("Move to Top"));
    EXPECT_FALSE(cell->drawFocusRing());
    EXPECT_TRUE(delegate.movedToTop.isEmpty());
}

// As the row list does it when the next rows take the places of the old ones.
void rebind(MiniMainViewCell& cell, const MiniMainViewCellModelPtr& model, qint64 row) {
    // The old row's state has to go before the new row number and model come in, and setupViews
    // runs last because it binds whatever model is set by then.
    cell.prepareForReuse();
    cell.row = row;
    cell.viewModel = model;
    cell.setupViews();
}

TEST(MiniMainViewCell, AReusedCellDrawsOnlyItsNewRowAndStartsAsANewCellWould) {
    TempDatabase database;
    RecordingCellDelegate delegate;
    // The application's plugin menu, whose entries put "Move to Top" third.
    const MiniRowServices live{MiniRowActions::live(), MiniRowSources::live()};
    const auto old = makeRowModel("old.plugin", Category::fav, live);
    const auto next = makeRowModel("next.plugin", Category::fav, live);
    const auto cell = boundCell(old, &delegate, 0);
    // Gives the cell the state that reuse has to undo: the pointer inside it and a running
    // spinner.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(cell.get(), &enter);
    cell->iconView()->refreshButton()->click();
    ASSERT_TRUE(cell->iconView()->updateIndicator()->isAnimating());

    // The list reloads while the old row's menu is open: the menu still acts on
    // the row it was opened on, and the new row shows no ring.
    bool ringAfterReuse = true;
    // Queued before the menu opens, so the rebinding happens while the menu of the old row is
    // still on screen.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // Drops the earlier enter record, so that the single record expected below can come only
        // from the rebinding.
        delegate.mouseIns.clear();
        rebind(*cell, next, 3);
        ringAfterReuse = cell->drawFocusRing();
        popup->actions()[2]->trigger();  // "Move to Top"
        popup->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10), cell->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(cell.get(), &menuEvent);
    EXPECT_FALSE(ringAfterReuse);
    EXPECT_EQ(delegate.movedToTop, QStringList{"old.plugin"});

    // The pointer, the spinner and the bindings of the old row are gone.
    ASSERT_EQ(delegate.mouseIns.size(), 1u);
    EXPECT_FALSE(delegate.mouseIns[0].isMouseIn) << "told its starting state, as a new cell";
    EXPECT_FALSE(cell->isMouseIn.value());
    EXPECT_FALSE(cell->iconView()->updateIndicator()->isAnimating());
    EXPECT_EQ(cell->iconView()->refreshButtonOpacity(), 1.0);
    next->title.accept("next title");
    // The old model publishes last. Were the cell still bound to it, "old title" would replace
    // "next title" and the spinner would start again.
    old->title.accept("old title");
    old->iconImageViewState.accept(MiniMainViewCellImageViewState::onRefresh);
    EXPECT_EQ(cell->titleLabel()->text(), "next title");
    EXPECT_FALSE(cell->iconView()->updateIndicator()->isAnimating());

    // The resting pointer counts for the new row once it moves, once.
    delegate.mouseIns.clear();
    // No enter event comes, because the pointer never left the cell. The first move marks it as
    // inside and tells the delegate; the second finds it already inside and adds no record.
    for (int move = 0; move < 2; ++move) {
        QHoverEvent hover(QEvent::HoverMove, QPointF(6, 5), QPointF(6, 5), QPointF(5, 5));
        QApplication::sendEvent(cell.get(), &hover);
    }
    ASSERT_EQ(delegate.mouseIns.size(), 1u);
    EXPECT_TRUE(delegate.mouseIns[0].isMouseIn);
    EXPECT_EQ(delegate.mouseIns[0].cell->row, 3);
}

}  // namespace
