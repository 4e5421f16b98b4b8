/*
 * Builds the panel's root view with its parts, places them, and turns the root's events into the
 * steps of appearing and disappearing. loadView creates the parts and installs the event filter;
 * from then on eventFilter leads to layoutViews, viewDidAppear and the two hiding steps. The
 * appeared_ flag pairs these, so a second show or a hide without a show does nothing. Hiding runs
 * in a fixed order: the search text is remembered before the field is emptied for the next
 * showing.
 */
#include "Mini/MiniMainViewController.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>

#include "Mini/MiniClipboardCountView.h"
#include "Mini/MiniHeaderView.h"
#include "Mini/MiniRowList.h"
#include "Mini/MiniSearchField.h"
#include "Mini/MiniWindow.h"
#include "Popover/VxPopUp.h"
#include "UI/PanelBackdrop.h"
#include "UI/VxImageButton.h"
#include "UI/VxView.h"
#include "Util/ReportingClient.h"

namespace {

constexpr double kMaskOpacity = 0.5;
constexpr int kMargin = 12;

}  // namespace

// The start time is read through the member services_, as the parameter has been moved from by
// then. This relies on services_ being declared before lastTableChangeTime_.
MiniMainViewController::MiniMainViewController(MiniMainViewModel::Sources sources, Services services, QObject* parent)
    : VxViewController(parent),
      viewModel_(std::make_unique<MiniMainViewModel>(std::move(sources))),
      services_(std::move(services)),
      lastTableChangeTime_(services_.now()) {
    popUpMenu = [](QMenu* menu) { menu->popup(QCursor::pos()); };
    popUpDelayTimer_.setSingleShot(true);
    connect(&popUpDelayTimer_, &QTimer::timeout, this, [this] {
        // The pending opening is taken out before it runs, so one that it schedules itself is not
        // wiped afterwards.
        if (const auto open = std::exchange(delayedPopUp_, nullptr)) open();
    });
}

// The bindings reach into the views and the view model: they end before either goes. A
// window may keep the view a while longer, so its parts stop calling back.
MiniMainViewController::~MiniMainViewController() {
    disposeBag_.dispose();
    if (rowList_ != nullptr) rowList_->owner = {};
    if (headerView_ != nullptr) headerView_->inputContainer()->keyDownBlock = nullptr;
}

VxImageButton* MiniMainViewController::settingsButton() const {
    return headerView_ ? headerView_->showMainContextMenuButton() : nullptr;
}
VxTableView* MiniMainViewController::tableView() const { return rowList_ ? rowList_->tableView() : nullptr; }
MiniRowTableModel* MiniMainViewController::rowsModel() const { return rowList_ ? rowList_->rowsModel() : nullptr; }

QWidget* MiniMainViewController::loadView() {
    auto* root = new VxView();
    root->setObjectName(QStringLiteral("miniMainView"));
    root->setCornerRadius(MiniWindow::kCornerRadius);
    root->setMasksToBounds(true);
    root->resize(kWidth, MiniMainViewRules::kHeaderHeight);
    rootView_ = root;

    // Created first, so it lies beneath its siblings; the counter, created last, lies on top of
    // the rows.
    bgMaskView_ = new VxView(root);
    // Whether the window manager blurs behind the panel is asked again at each light/dark switch.
    const auto applyMask = [mask = bgMaskView_.data()] {
        mask->setBackgroundColor(panelFill(VxColor::named(u"BG_1").value_or(QColor(Qt::red)), kMaskOpacity));
    };
    bgMaskView_->willUpdateLayerBlock = applyMask;
    applyMask();
    headerView_ = new MiniHeaderView(root);
    tabView_ = headerView_->tabView();
    inputView_ = headerView_->inputContainer()->inputView();
    rowList_ = new MiniRowList(viewModel_->rowHeight, root);
    floatingCountView_ = new MiniClipboardCountView(root);

    // The keyboard stays with the field: nothing else in the view takes the focus.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child != inputView_) child->setFocusPolicy(Qt::NoFocus);
    }
    root->installEventFilter(this);
    return root;
}

void MiniMainViewController::layoutViews() {
    const QSize size = rootView_->size();
    const int header = MiniMainViewRules::kHeaderHeight;
    bgMaskView_->setGeometry(rootView_->rect());
    headerView_->setGeometry(0, 0, size.width(), header);
    // A root shorter than the header gives the list a height of 0, not a negative one.
    rowList_->setGeometry(0, header, size.width(), std::max(0, size.height() - header));
    const QSize count = floatingCountView_->sizeHint();
    // Keeps the counter in the bottom right corner: in a view 640 wide, a counter 50 wide starts
    // at 640 - 12 - 50 = 578.
    floatingCountView_->setGeometry(
        QRect(QPoint(size.width() - kMargin - count.width(), size.height() - kMargin - count.height()), count));
}

void MiniMainViewController::stopWatchingView() {
    if (rootView_ != nullptr) rootView_->removeEventFilter(this);
}

bool MiniMainViewController::eventFilter(QObject* watched, QEvent* event) {
    if (rootView_ != nullptr && watched == rootView_) {
        switch (event->type()) {
            case QEvent::Resize: layoutViews(); break;
            case QEvent::Show: viewDidAppear(); break;
            case QEvent::Hide:
                viewWillDisappear();
                viewDidDisappear();
                break;
            default: break;
        }
    }
    // The base class decides the result, so the events handled above are not swallowed here.
    return VxViewController::eventFilter(watched, event);
}

void MiniMainViewController::viewDidAppear() {
    if (appeared_) return;
    appeared_ = true;
    // Counts the showing as a change, so a row that appears under a resting pointer takes no hover
    // at first.
    lastTableChangeTime_ = services_.now();
    trackEvent(VxEvent::miniWinDidAppear);
    services_.switchInputSourceForSearch();
    // Placed now if this is its first showing, the panel's height is fitted to where it is.
    updateWindowHeight(viewModel_->cellModels.value().size());
    if (auto* panel = qobject_cast<MiniWindow*>(rootView_->window())) {
        // The panel may outlive the controller; the key is then reported as not consumed.
        panel->keyDownBlock = [weak = QPointer(this)](QKeyEvent* event) {
            return weak != nullptr && weak->handleWindowKey(event);
        };
    }
}

void MiniMainViewController::viewWillDisappear() {
    if (!appeared_) return;
    viewModel_->rememberSearchText();
    viewModel_->windowIsShowedByPasteHotKey = false;
}

// The next showing starts on the search tab with an empty, active field.
void MiniMainViewController::viewDidDisappear() {
    if (!appeared_) return;
    appeared_ = false;
    closeRowPopover();
    viewModel_->currentTab.accept(MiniTabIndex::apps);
    viewModel_->inputViewText.accept(QString());
    viewModel_->inputViewIsActivated.accept(true);
    // Follows the three resets, so the list is not rebuilt for the tab and text just left.
    rowList_->reload();
    // Undoes the input source switch made in viewDidAppear.
    services_.restoreInputSource();
}
