/*
 * Runs a popover page of rows, with or without tabs. The load methods hand the data to the view
 * model and make sure the view exists; the subscriptions made in viewDidLoad then carry tabs,
 * rows, state, text and height to the widgets. Tab choices and reloads go back to the view model,
 * while row clicks and switch changes go out as notifications. Cells are made only for rows in
 * sight, so scrolling, resizing and reloading all lead to makeVisibleCells.
 */
#include "Popover/PopUpViewController.h"

#include <QAbstractListModel>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "Popover/MiniPopUpCell.h"
#include "Popover/PopUpCellFactory.h"
#include "Popover/PopUpTabView.h"
#include "Popover/PopUpToolBarView.h"
#include "Popover/PopoverResizeDelegate.h"
#include "Popover/VxPopUpView.h"
#include "Service/VxApp.h"
#include "UI/PanelBackdrop.h"
#include "UI/VxDivider.h"
#include "UI/VxScroller.h"
#include "UI/VxTableView.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/ReportingClient.h"
#include "Util/VxAppNotifications.h"

// The table's rows: only their number; each row's cell shows its model.
class PopUpRowsModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;
    // Resets even when the count stays the same, because the rows may have new models and the
    // table must let go of the cells showing the old ones.
    void setCount(int count) {
        beginResetModel();
        count_ = count;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

  private:
    int count_ = 0;
};

namespace {
constexpr double kBackgroundAlpha = 0.5;
}  // namespace

PopUpViewController::PopUpViewController(std::shared_ptr<const PopoverServices> services, QObject* parent)
    : PopUpBaseViewController(std::move(services), parent) {
    // The parameter has been moved into the base class by now, so the values must be read through
    // services_.
    viewModel.reloadPlugin = services_->reloadPlugin;
    viewModel.sandboxed = services_->sandboxed;
}

// The bindings reach into this page's members: they end before the members go.
PopUpViewController::~PopUpViewController() { disposeBag_.dispose(); }

QWidget* PopUpViewController::loadView() {
    QWidget* root = PopUpBaseViewController::loadView();
    // Starts at the height for no rows and no tabs; resizePage replaces it when the view model
    // publishes another.
    root->resize(kWidth, int(VxPopUpViewModel::height(0, false)));
    tabView_ = new PopUpTabView(root);
    divider_ = new VxDivider(root);
    toolbarView_ = new PopUpToolBarView(services_->appearance, root);
    tableView_ = new VxTableView(root);
    rowsModel_ = new PopUpRowsModel(this);
    tableView_->setModel(rowsModel_);
    tableView_->horizontalHeader()->hide();
    tableView_->horizontalHeader()->setStretchLastSection(true);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView_->verticalHeader()->setDefaultSectionSize(int(VxPopUpViewModel::kRowHeight));
    tableView_->setShowGrid(false);
    tableView_->setFrameShape(QFrame::NoFrame);
    // Clicks reach the page through each cell's clicked callback, so the table itself selects
    // nothing.
    tableView_->setSelectionMode(QAbstractItemView::NoSelection);
    tableView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView_->setFocusPolicy(Qt::NoFocus);
    tableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableView_->setVerticalScrollBar(new VxScroller(Qt::Vertical));
    tableView_->viewport()->setAutoFillBackground(false);
    // The page uses two event filters. A resize of this viewport can bring rows into sight that
    // have no cell yet; a resize of the root places the parts by hand, as the page has no layout
    // object.
    tableView_->viewport()->installEventFilter(this);
    connect(tableView_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeVisibleCells(); });
    root->installEventFilter(this);
    return root;
}

void PopUpViewController::viewDidLoad() {
    PopUpBaseViewController::viewDidLoad();
    divider_->setFillColor(VxColor::named(u"FG_6").value_or(QColor(Qt::red)));

    // setupTabs ends by selecting the first tab. That choice comes back through selectedIndex
    // below and so reaches selectTab(0) without a call here.
    disposeBag_.add(
        viewModel.tabs.asObservable().observeOnMain().subscribe([this](const QList<SurfaceData::PopOverTab>& tabs) {
            QStringList titles;
            for (const SurfaceData::PopOverTab& tab : tabs) titles.append(tab.title);
            tabView_->setupTabs(titles);
        }));
    disposeBag_.add(tabView_->selectedIndex.asObservable().observeOnMain().subscribe([this](int index) {
        // selectedIndex holds 0 from the start, also on a page without tabs, so it is passed on
        // only when there are tabs to choose from.
        if (!viewModel.tabs.value().isEmpty()) viewModel.selectTab(index);
    }));

    // setup leaves the strip looking as if it were loading. This page starts idle, so the next two
    // calls must come after it to undo that.
    toolbarView_->setup();
    toolbarView_->loadingIndicator()->hide();
    toolbarView_->refreshButton()->show();
    connect(toolbarView_->refreshButton(), &QAbstractButton::clicked, this, [this] { onReloadButtonClicked(); });
    toolbarView_->labelClicked = [this] { onReloadButtonClicked(); };
    connect(toolbarView_->moreButton(), &QAbstractButton::clicked, this, [this] { onMoreButtonClicked(); });

    disposeBag_.add(viewModel.state.asObservable().subscribe([this](PopUpState state) {
        const bool loading = state == PopUpState::loading;
        PopUpLoadingIndicator* indicator = toolbarView_->loadingIndicator();
        indicator->setVisible(loading);
        // The timer is stopped along with the hiding, so an idle page has no ticks asking for
        // repaints.
        loading ? indicator->startAnimation() : indicator->stopAnimation();
        toolbarView_->refreshButton()->setVisible(!loading);
    }));
    disposeBag_.add(viewModel.infoLabelText.asObservable().subscribe(
        [this](const QString& text) { toolbarView_->label()->setText(text); }));
    disposeBag_.add(
        viewModel.cellModels.asObservable().observeOnMain().subscribe([this](const QList<VxPopUpCellModel>& models) {
            logDebug(QStringLiteral("self.tableView.reloadData. count: %1").arg(models.size()));
            reloadRows(int(models.size()));
        }));
    disposeBag_.add(
        viewModel.windowHeight.asObservable().observeOnMain().subscribe([this](double height) { resizePage(height); }));
}

void PopUpViewController::load(const QList<SurfaceData::PopOverItem>& popovers,
                               const std::optional<QDateTime>& lastUpdatedTime) {
    viewModel.update(popovers, lastUpdatedTime, pluginIdentifier);
    // Called for its effect: it makes sure the widgets exist before the lines below hide and place
    // them.
    view();
    showsTabs_ = false;
    tabView_->hide();
    divider_->hide();
    // Hiding the strip does not resize the page, so the parts are placed again here to give the
    // strip's space to the table.
    layoutViews();
}

void PopUpViewController::load(const QList<SurfaceData::PopOverTab>& tabs,
                               const std::optional<QDateTime>& lastUpdatedTime) {
    if (tabs.isEmpty()) {
        logError(QStringLiteral("Tabs have no data."));
        return;
    }
    // The height follows the tab with the most items: tabs of 3, 7 and 5 pass 7 to setHeight. The
    // list is known not to be empty here, so the result can be dereferenced.
    const auto largest = std::max_element(tabs.begin(), tabs.end(),
                                          [](const auto& a, const auto& b) { return a.data.size() < b.data.size(); });
    viewModel.setHeight(int(largest->data.size()), true);
    viewModel.update(tabs, lastUpdatedTime, pluginIdentifier);
    view();
}

void PopUpViewController::onReloadButtonClicked() {
    logDebug(QStringLiteral("onReloadButtonClicked"));
    trackEvent(VxEvent::popoverClickReload);
    viewModel.reload();
}

void PopUpViewController::onMoreButtonClicked() {
    trackEvent(VxEvent::webViewMoreMenu);
    QMenu* menu = makeMoreMenu(viewModel.pluginIdentifier);
    if (menu->isEmpty()) {
        logInfo(QStringLiteral("No entries for the plugin menu."));
        delete menu;
        return;
    }
    // popup returns at once, unlike exec, so the menu must live on after this method; only an
    // empty one is deleted above.
    menu->popup(QCursor::pos());
}

void PopUpViewController::rowClicked(int row) {
    // A copy of the list keeps the model reference below valid, even if an observer of the
    // notification replaces the rows.
    const QList<VxPopUpCellModel> models = viewModel.cellModels.value();
    if (row < 0 || row >= models.size()) return;
    const VxPopUpCellModel& model = models[row];
    logDebug(QStringLiteral("model: ") + model.uniqueID + QLatin1Char(' ') + model.displayStyle.cellIdentifier());
    if (services_->notifications) {
        VxAppNotification::PopoverClicked{pluginIdentifier, model.uniqueID}.post(*services_->notifications);
    }
    // The cell is looked up after the notification has been posted, since the rows may have been
    // reloaded meanwhile. A null cell means there is no action to run.
    if (MiniPopUpCell* rowCell = cell(row); rowCell != nullptr && rowCell->handleClick()) {
        logInfo(QStringLiteral("Cell action executed."));
    }
}

void PopUpViewController::popUpCellSwitchChanged(const QString& identifier, bool isOn, const QString& acUniqueID) {
    // Without a notification centre in the services, the change goes no further.
    if (services_->notifications) {
        VxAppNotification::PopoverSwitchChanged{identifier, acUniqueID, isOn}.post(*services_->notifications);
    }
}

VxTableView* PopUpViewController::tableView() const { return tableView_; }
PopUpToolBarView* PopUpViewController::toolbarView() const { return toolbarView_; }
PopUpTabView* PopUpViewController::tabView() const { return tabView_; }

// Gives null before the view is loaded, for a row whose cell has not been made yet and for a row
// out of range, whose index is invalid.
MiniPopUpCell* PopUpViewController::cell(int row) const {
    if (tableView_ == nullptr) return nullptr;
    return qobject_cast<MiniPopUpCell*>(tableView_->indexWidget(rowsModel_->index(row)));
}

void PopUpViewController::applyTheme(bool) {
    bgMaskView()->setBackgroundColor(panelFill(VxColor::named(u"BG_1").value_or(QColor(Qt::red)), kBackgroundAlpha));
}

void PopUpViewController::reloadRows(int count) {
    // A reset drops the cells of the old rows; new ones are made as rows show.
    rowsModel_->setCount(count);
    makeVisibleCells();
}

void PopUpViewController::makeVisibleCells() {
    const QList<VxPopUpCellModel> models = viewModel.cellModels.value();
    // The view model's list can be newer than the table's rows, as reloadRows runs from a
    // subscription. Taking the smaller number keeps both lookups in range: 8 models with 5 table
    // rows gives 5.
    const int count = std::min(int(models.size()), rowsModel_->rowCount(QModelIndex()));
    const auto shown = tableView_->visibleRowRange(count);
    if (!shown) return;
    // Both ends of the range are included.
    for (int row = shown->first; row <= shown->second; ++row) {
        const QModelIndex index = rowsModel_->index(row);
        // A cell stays with its row until the next reset, so scrolling back neither rebuilds it
        // nor loses its state.
        if (tableView_->indexWidget(index) != nullptr) continue;
        const QString identifier = models[row].displayStyle.cellIdentifier();
        MiniPopUpCell* made = makePopUpCell(identifier, services_->rowImages, services_->appearance, nullptr);
        if (made == nullptr) {
            logError(QStringLiteral("Can't make view: ") + identifier);
            // The row stays empty, and is tried again the next time this method runs.
            continue;
        }
        made->setViewModel(models[row]);
        made->delegate = this;
        // The captured row stays right because rows change only through a reset, which also drops
        // the cells.
        made->clicked = [this, row] { rowClicked(row); };
        // The table takes ownership of the cell here, which is why it was made without a parent.
        tableView_->setIndexWidget(index, made);
    }
}

void PopUpViewController::resizePage(double height) {
    // A height of 0 leaves the page as it is and the delegate uninformed.
    if (height == 0) return;
    view()->resize(view()->width(), int(height));
    // Told after the resize, so that the delegate receives the new size. The parts inside follow
    // through the root's resize event.
    if (delegate != nullptr) delegate->resizePopover(view()->size());
}

void PopUpViewController::layoutViews() {
    const QSize size = view()->size();
    const int tabHeight = showsTabs_ ? int(VxPopUpViewModel::kTabStripHeight) : 0;
    const int toolbarHeight = int(VxPopUpViewModel::kToolbarHeight);
    tabView_->setGeometry(0, 0, size.width(), tabHeight);
    // Covers the last pixel row of the tab strip rather than adding height, so the table can start
    // right at tabHeight.
    divider_->setGeometry(0, tabHeight - 1, size.width(), 1);
    // The table gets what the strip and the toolbar leave over.
    tableView_->setGeometry(0, tabHeight, size.width(), size.height() - tabHeight - toolbarHeight);
    toolbarView_->setGeometry(0, size.height() - toolbarHeight, size.width(), toolbarHeight);
}

bool PopUpViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // The filters are installed while loadView is still running, so an event may come before
        // the page counts as loaded. isViewLoaded must therefore be asked before view().
        if (isViewLoaded() && watched == view()) layoutViews();
        if (tableView_ != nullptr && watched == tableView_->viewport()) makeVisibleCells();
    }
    // Resize events are passed on as well, so the widgets still handle them.
    return PopUpBaseViewController::eventFilter(watched, event);
}
