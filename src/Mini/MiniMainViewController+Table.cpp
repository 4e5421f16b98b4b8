// The list of rows: the table, its cells, the window height, the coalesced
// reload with the clipboard tab's empty-list tip, hover and clicks.
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniMainViewController.h"
#include "Mini/MiniRowTableModel.h"
#include "Service/VxApp.h"
#include "Util/VxAppNotifications.h"
#include "UI/VxScroller.h"
#include "UI/VxTableView.h"
#include "UI/VxView.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/ReportingClient.h"

// Gives the row model its drag and drop hooks, configures the table, and ends with a first reload
// so that rows, cells and window height match the view model. Both tableView_ and rootView_ must
// exist before the call: the table is dereferenced here, and the reload resizes the root view.
void MiniMainViewController::setupTable() {
    rowsModel_ = new MiniRowTableModel(this);
    rowsModel_->dragData = [this](int row) { return dragData(row); };
    rowsModel_->validateDrop = [this](const QMimeData& data, const MiniMainViewRules::DropTarget& target) {
        return validateDrop(data, target);
    };
    rowsModel_->acceptDrop = [this](const QMimeData& data, const MiniMainViewRules::DropTarget& target) {
        return acceptDrop(data, target);
    };

    VxTableView& table = *tableView_;
    table.setModel(rowsModel_);
    table.horizontalHeader()->hide();
    table.horizontalHeader()->setStretchLastSection(true);
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setMinimumSectionSize(1);
    // New rows start at this height; reloadTable then resizes the ones whose rule gives another.
    table.verticalHeader()->setDefaultSectionSize(int(viewModel_->rowHeight));
    table.setShowGrid(false);
    table.setFrameShape(QFrame::NoFrame);
    // A press selects the row so that a drag can start from it; the selection is
    // never drawn and is cleared again on release.
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette palette = table.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, Qt::transparent);
    table.setPalette(palette);
    table.viewport()->setAutoFillBackground(false);
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBar(new VxScroller(Qt::Vertical));
    table.setFocusPolicy(Qt::NoFocus);
    table.setDragEnabled(true);
    table.setAcceptDrops(true);
    table.setDragDropMode(QAbstractItemView::DragDrop);
    table.setDefaultDropAction(Qt::MoveAction);
    table.setDropIndicatorShown(true);
    // A drop goes between rows and does not replace the row under it.
    table.setDragDropOverwriteMode(false);
    // The field keeps the arrows; the table never moves a selection of its own.
    table.keyDownBlock = [](QKeyEvent* event) { return event->key() == Qt::Key_Up || event->key() == Qt::Key_Down; };
    table.rowGotMouseUpBlock = [this](qint64 row) {
        tableView_->clearSelection();
        rowClicked(row);
    };
    table.viewport()->installEventFilter(this);
    // Connected after the scroller is installed: setVerticalScrollBar deletes the former bar, and
    // a connection to that one would be lost with it.
    connect(table.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { tableScrolled(); });
    // The subscription captures this, so it is kept in disposeBag_, which the destructor disposes
    // before anything else.
    disposeBag_.add(NotificationCenter::defaultCenter()
                        .notifications(VxAppNotification::menuBarClicked)
                        .observeOnMain()
                        .subscribe([this](const Notification&) { closeRowPopover(); }));
    reloadTable();
}

// Changes the tab bar only; currentTab is written by tabSelected. The index is set before the
// stream fires, so a subscriber that reads selectedIndex already finds the new tab.
void MiniMainViewController::selectTab(MiniTabIndex tab) {
    logInfo(QStringLiteral("Select tab: ") + caseName(tab));
    if (tabView_ == nullptr) return;  // the view is not loaded yet
    tabView_->selectedIndex = tab;
    tabView_->rxSelectedIndex.accept(tab);
    tabView_->refreshButtonTitles();
}

void MiniMainViewController::tabSelected(MiniTabIndex tab) {
    MiniMainViewModel& model = *viewModel_;
    // Cleared even when the same tab is chosen again: with row 3 highlighted, a second click on
    // the current tab sets -1 and returns without a reload.
    model.hightlightedRow.accept(-1);
    if (tab == model.currentTab.value()) return;
    logInfo(QStringLiteral("Selected: ") + caseName(tab));
    trackEvent(VxEvent::miniTabSwitch, {{QStringLiteral("Tab"), title(tab)}});
    // In the input state currentTab stays as it is, though the choice is still tracked and the
    // table reloaded.
    if (!model.inputViewIsActivated.value()) model.currentTab.accept(tab);
    reloadTable();
    tableView_->scrollToTop();
}

void MiniMainViewController::scheduleReload() {
    // A running timer is not restarted, so a steady stream of changes cannot keep pushing the
    // reload back.
    if (cellRefreshCushionTimer_.isActive()) return;  // the pending reload shows the new rows
    cellRefreshCushionTimer_.start();
}

void MiniMainViewController::fireReloadNow() {
    // Stopped first, or the pending reload would run once more after this one. The tip is updated
    // here because reloadTable leaves it alone.
    cellRefreshCushionTimer_.stop();
    reloadTable();
    updateNoDataTip(viewModel_->cellModels.value().size());
}

// Every reload makes new cells: rows are never handed a cell of another row.
void MiniMainViewController::reloadTable() {
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    // The count comes first: the header has sections only for rows the model reports, and resizing
    // a missing section does nothing.
    rowsModel_->setCount(int(models.size()));
    QHeaderView* rows = tableView_->verticalHeader();
    for (int row = 0; row < models.size(); ++row) {
        const int height = MiniMainViewRules::rowHeight(models[row]->identifier, viewModel_->rowHeight);
        // A reset keeps the sizes sections had before, so every row gets its own again.
        if (rows->sectionSize(row) != height) rows->resizeSection(row, height);
    }
    // Needs the final heights, since they decide which rows are on screen.
    makeVisibleCells();
    updateWindowHeight(models.size());
}

// Cells are made for the rows on screen only, and for more rows as they scroll
// into view: the clipboard tab may list thousands of rows.
void MiniMainViewController::makeVisibleCells() {
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    // The view model's list may already have changed while a reload is pending. With 10 rows in
    // the table and 7 models left, count is 7 and models[row] stays in range.
    const int count = std::min(int(models.size()), rowsModel_->rowCount());
    const auto shown = tableView_->visibleRowRange(count);
    if (!shown) return;
    for (int row = shown->first; row <= shown->second; ++row) {
        const QModelIndex index = rowsModel_->index(row, 0);
        // A row that already has its cell keeps it, so scrolling back and forth builds nothing
        // twice.
        if (tableView_->indexWidget(index) != nullptr) continue;
        // The table takes ownership of the cell. When makeCell returns null the row stays empty,
        // and the next call tries it again.
        if (QWidget* cell = makeCell(row, models[row])) tableView_->setIndexWidget(index, cell);
    }
}

// Returns a cell without a parent, which the caller hands to the table, or null if no cell exists
// for the style. The favourites footer is a separate widget type: it gets no row, delegate or
// model, so it takes no part in hover or row refresh.
QWidget* MiniMainViewController::makeCell(int row, const MiniMainViewCellModelPtr& model) {
    if (model->identifier == QLatin1String(MiniMainViewCellModel::kFavFooterIdentifier)) {
        auto* footer = new MiniFooterCell();
        // The weak pointer turns a click into nothing if the footer outlasts the controller.
        footer->didClickBlock = [weak = QPointer(this)] {
            if (weak != nullptr) weak->services_.showPluginPreferences();
        };
        return footer;
    }
    // A highlighted row may scroll into view long after it was highlighted, so its new cell has to
    // start that way. This only turns the flag on; it is not cleared here for other rows.
    if (row == viewModel_->hightlightedRow.value()) model->highlighted.accept(true);
    const QString identifier = model->displayStyle.value().cellIdentifier();
    MiniMainViewCell* cell = MiniMainViewCell::makeCell(identifier);
    if (cell == nullptr) {
        logError(QStringLiteral("Can't make view: ") + identifier);
        return nullptr;
    }
    logVerbose(QStringLiteral("xxx reload cell"));
    // Row, delegate and model are set before setupViews, so the cell is complete when its views
    // are made. The row is what onCellMouseIn later uses to find the model.
    cell->row = row;
    cell->delegate = this;
    cell->viewModel = model;
    cell->setupViews();
    return cell;
}

void MiniMainViewController::updateWindowHeight(qint64 rowCount) {
    const int height = MiniMainViewRules::windowHeight(viewModel_->windowMode.value(), rowCount);
    rootView_->setFixedHeight(height);
    // window() returns the root view itself while it has no enclosing window; its height is then
    // already set by the line above.
    if (QWidget* window = rootView_->window(); window != rootView_) window->setFixedSize(kWidth, height);
    // These lists change under the pointer as the user types.
    const MiniTabIndex tab = viewModel_->currentTab.value();
    // Starts the pause that recentlyChanged measures. A reload on another tab leaves hover active
    // at once.
    if (tab == MiniTabIndex::apps || tab == MiniTabIndex::paste) lastTableChangeTime_ = services_.now();
}

// The tip shows only for an empty clipboard tab, and its text depends on whether a search emptied
// the list. Blank input counts as no search, so a field holding two spaces still gets the hint on
// how to add clippings.
void MiniMainViewController::updateNoDataTip(qint64 rowCount) {
    QLabel& tip = *noDataTipLabel_;
    if (viewModel_->currentTab.value() != MiniTabIndex::paste || rowCount > 0) {
        tip.hide();
        return;
    }
    if (viewModel_->inputViewText.value().trimmed().isEmpty()) {
        // The only rich text of the view: the key combination in its own colour, the texts escaped.
        const QString keys = QStringLiteral("Ctrl + C");
        // Red stands in when the named colour is not found. The colour is written into the markup
        // as text, so it is the one in force when the tip is set.
        const QColor color = VxColor::named(u"FG_2").value_or(QColor(Qt::red)).current();
        tip.setTextFormat(Qt::RichText);
        tip.setText(qtTrId("Use").toHtmlEscaped() + QStringLiteral(" <span style=\"color:%1\">%2</span> ")
                                                       .arg(color.name(QColor::HexArgb), keys.toHtmlEscaped()) +
                    qtTrId("to add clipings").toHtmlEscaped());
    } else {
        // Set back explicitly, because the same label may still be in rich text mode from the
        // other case.
        tip.setTextFormat(Qt::PlainText);
        tip.setText(qtTrId("Pasteboard-NoMatching"));
    }
    tip.show();
}

void MiniMainViewController::tableScrolled() {
    // Scrolling slides rows under a resting pointer; the stamp keeps them from taking the
    // highlight.
    lastTableChangeTime_ = services_.now();
    makeVisibleCells();
}

bool MiniMainViewController::recentlyChanged(qint64 pauseMs) const {
    // The limit itself no longer counts as recent: with a pause of 200, a change 199 ms ago
    // returns true and one 200 ms ago returns false.
    return lastTableChangeTime_.msecsTo(services_.now()) < pauseMs;
}

// The row is found by its position, not by its identifier: two rows of one
// plugin share the identifier.
void MiniMainViewController::onCellMouseIn(const MiniMainViewCell* cell, bool isMouseIn) {
    // A cell can outlast the list it was made for, so its row is checked against the current one.
    if (cell == nullptr || cell->row < 0 || cell->row >= viewModel_->cellModels.value().size()) return;
    // Leaving a row changes nothing, so the highlight stays on the last row entered.
    if (recentlyChanged(kHoverHighlightPauseMs) || !isMouseIn) return;
    viewModel_->hightlightedRow.accept(cell->row);
}

// In the tab state a click only posts the notification. In the input state it also highlights the
// row and queues its action for the next turn of the event loop, which is why the post at the end
// still comes first.
void MiniMainViewController::rowClicked(qint64 row) {
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    if (row < 0 || row >= models.size()) return;
    // This shared pointer is captured below and keeps the model alive even if the list is replaced
    // before the action runs.
    const MiniMainViewCellModelPtr model = models[row];
    if (viewModel_->inputViewIsActivated.value()) {
        viewModel_->hightlightedRow.accept(row);
        // The row acts after the plugin has been told of the click.
        QTimer::singleShot(0, this, [this, model] {
            // A row that reports false leaves the window open and the field active.
            if (!model->executeForCurRow()) return;
            viewModel_->inputViewIsActivated.accept(false);
            VxApp::shared().hideMiniWindow();
        });
    }
    postMiniWinClicked(*model);
}

void MiniMainViewController::postMiniWinClicked(const MiniMainViewCellModel& model) {
    // Rows of one plugin share the identifier, so uniqueID is sent along with it.
    NotificationCenter::defaultCenter().post(VxAppNotification::miniWinClicked,
                                             {{VxAppNotification::miniWinKeyPluginID, model.identifier},
                                              {VxAppNotification::miniWinKeyUniqueID, model.uniqueID}});
}

void MiniMainViewController::onCellMoveToTop(const QString& identifier) {
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    const auto found = std::find_if(models.begin(), models.end(),
                                    [&](const MiniMainViewCellModelPtr& model) { return model->identifier == identifier; });
    if (found == models.end()) return;
    const int row = int(found - models.begin());
    // The view model moves first and the table follows only if that succeeded, which keeps both in
    // the same order. For the third row this is a move from 2 to 0.
    if (viewModel_->moveCellModel(row, 0)) rowsModel_->moveRowBefore(row, 0);
}

void MiniMainViewController::onCellNeedRefreshPlugin(MiniMainViewCell* cell, const QString& pluginIdentifier) {
    if (cell == nullptr || !services_.reloadAndRunPlugin) return;
    // The reload may finish after the row is gone. A weak reference does not keep its model alive,
    // and standby then does nothing.
    const std::weak_ptr<MiniMainViewCellModel> weakModel = cell->viewModel;
    const auto standby = [weakModel] {
        if (const auto model = weakModel.lock()) model->iconImageViewState.accept(MiniMainViewCellImageViewState::standby);
    };
    // Results arrive on the main thread because they change view state. Failure and completion
    // both return the icon to standby; the emitted value itself is ignored.
    disposeBag_.add(services_.reloadAndRunPlugin(pluginIdentifier)
                        .observeOnMain()
                        .subscribe([](const rx::Unit&) {},
                                   [standby](const VxError& error) {
                                       standby();
                                       logError(QStringLiteral("Error: ") + error.message());
                                   },
                                   [standby] {
                                       standby();
                                       logInfo(QStringLiteral("Reloaded."));
                                   }));
}
