#include "Mini/MiniMainViewController.h"

#include <QCursor>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "Extension/NamedImage.h"
#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniWindow.h"
#include "Popover/VxPopUp.h"
#include "UI/PanelBackdrop.h"
#include "UI/VxHoverActionView.h"
#include "UI/VxImageButton.h"
#include "UI/VxImageView.h"
#include "UI/VxTableView.h"
#include "UI/VxView.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

constexpr qreal kCornerRadius = 4.0;
constexpr qreal kSettingsSpinDegrees = -360.0;
constexpr int kSettingsSpinMs = 1840;
constexpr double kMaskOpacity = 0.5;
constexpr int kButtonSize = 24;
constexpr int kButtonSpacing = 8;
constexpr int kMargin = 12;
constexpr int kIconSize = 20;
constexpr int kDotSize = 6;
constexpr int kCountHeight = 22;

}  // namespace

MiniMainViewController::MiniMainViewController(QObject* parent)
    : MiniMainViewController(MiniMainViewModel::Sources::live(), Services::live(), parent) {}

MiniMainViewController::MiniMainViewController(MiniMainViewModel::Sources sources, Services services,
                                               QObject* parent)
    : VxViewController(parent),
      viewModel_(std::make_unique<MiniMainViewModel>(std::move(sources))),
      services_(std::move(services)),
      lastTableChangeTime_(services_.now()) {
    popUpMenu = [](QMenu* menu) { menu->popup(QCursor::pos()); };
    cellRefreshCushionTimer_.setSingleShot(true);
    cellRefreshCushionTimer_.setInterval(kReloadCushionMs);
    connect(&cellRefreshCushionTimer_, &QTimer::timeout, this, [this] { fireReloadNow(); });
    settingsSpin_.setStartValue(0.0);
    settingsSpin_.setEndValue(kSettingsSpinDegrees);
    settingsSpin_.setDuration(kSettingsSpinMs);
}

// The bindings reach into the views and the view model: they end before either goes.
MiniMainViewController::~MiniMainViewController() { disposeBag_.dispose(); }

MiniTabView* MiniMainViewController::tabView() const { return tabView_; }
VxImageButton* MiniMainViewController::settingsButton() const { return showMainContextMenuButton_; }

void MiniMainViewController::closeRowPopover() {
    if (popUp_ == nullptr) return;
    popUp_->close(0);
    popUp_.reset();
}

QWidget* MiniMainViewController::loadView() {
    auto* root = new VxView();
    root->setObjectName(QStringLiteral("miniMainView"));
    root->setCornerRadius(kCornerRadius);
    root->setMasksToBounds(true);
    root->resize(kWidth, MiniMainViewRules::kHeaderHeight);
    rootView_ = root;

    bgMaskView_ = new VxView(root);
    headerView_ = new VxHoverActionView(root);
    headerView_->setObjectName(QStringLiteral("headerView"));
    tabView_ = new MiniTabView(headerView_);
    inputContainer_ = new VxView(headerView_);
    searchIconView_ = new VxImageView(inputContainer_);
    inputView_ = new QLineEdit(inputContainer_);
    inputView_->setObjectName(QStringLiteral("inputView"));
    inputView_->setFrame(false);
    inputView_->setAttribute(Qt::WA_MacShowFocusRect, false);
    showMainContextMenuButton_ = new VxImageButton(headerView_);
    showMainContextMenuButton_->setObjectName(QStringLiteral("settingsButton"));
    dotView_ = new VxView(headerView_);
    dotView_->setObjectName(QStringLiteral("dotView"));
    dotView_->setCornerRadius(kDotSize / 2.0);
    pasteboardButton_ = new VxImageButton(headerView_);
    pasteboardButton_->setObjectName(QStringLiteral("pasteboardButton"));

    tableView_ = new VxTableView(root);
    tableView_->setObjectName(QStringLiteral("miniTable"));
    noDataTipLabel_ = new QLabel(root);
    noDataTipLabel_->setObjectName(QStringLiteral("noDataTip"));
    noDataTipLabel_->setAlignment(Qt::AlignCenter);
    noDataTipLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    noDataTipLabel_->hide();
    floatingCountView_ = new VxHoverActionView(root);
    floatingCountView_->setObjectName(QStringLiteral("floatingCountView"));
    countLabel_ = new QLabel(floatingCountView_);
    countLabel_->setObjectName(QStringLiteral("countLabel"));
    countLabel_->setAlignment(Qt::AlignCenter);
    countLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    floatingCountView_->setGraphicsEffect(new QGraphicsOpacityEffect(floatingCountView_));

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
    const int buttonTop = (header - kButtonSize) / 2;
    const int settingsLeft = size.width() - kMargin - kButtonSize;
    showMainContextMenuButton_->setGeometry(settingsLeft, buttonTop, kButtonSize, kButtonSize);
    dotView_->setGeometry(settingsLeft + kButtonSize - kDotSize, buttonTop, kDotSize, kDotSize);
    const int pasteboardLeft = settingsLeft - kButtonSpacing - kButtonSize;
    pasteboardButton_->setGeometry(pasteboardLeft, buttonTop, kButtonSize, kButtonSize);
    tabView_->setGeometry(kMargin, 0, pasteboardLeft - kButtonSpacing - kMargin, header);
    inputContainer_->setGeometry(0, 0, pasteboardLeft - kButtonSpacing, header);
    searchIconView_->setGeometry(kMargin, (header - kIconSize) / 2, kIconSize, kIconSize);
    const int fieldLeft = kMargin + kIconSize + kButtonSpacing;
    inputView_->setGeometry(fieldLeft, 0, inputContainer_->width() - fieldLeft, header);
    tableView_->setGeometry(0, header, size.width(), std::max(0, size.height() - header));
    noDataTipLabel_->setGeometry(tableView_->geometry());
    const int countWidth = countLabel_->sizeHint().width() + 2 * kMargin;
    floatingCountView_->setGeometry(size.width() - kMargin - countWidth, size.height() - kMargin - kCountHeight,
                                    countWidth, kCountHeight);
    countLabel_->setGeometry(floatingCountView_->rect());
}

void MiniMainViewController::applyTheme() {
    const VxColor mask = VxColor::named(u"BG_1").value_or(QColor(Qt::red));
    bgMaskView_->setBackgroundColor(panelFill(mask, kMaskOpacity));
    const QColor text = VxColor::named(u"MiniWin-TitleColor").value_or(QColor(Qt::red)).current();
    const QColor placeholder = VxColor::named(u"FG_3").value_or(QColor(Qt::red)).current();
    QPalette field = inputView_->palette();
    field.setColor(QPalette::Text, text);
    field.setColor(QPalette::PlaceholderText, placeholder);
    field.setColor(QPalette::Base, Qt::transparent);
    inputView_->setPalette(field);
    const QColor secondary = VxColor::named(u"FG_2").value_or(QColor(Qt::red)).current();
    for (QLabel* label : {countLabel_.data(), noDataTipLabel_.data()}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, secondary);
        label->setPalette(palette);
    }
    updateNoDataTip(viewModel_->cellModels.value().size());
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
    if (tableView_ != nullptr && watched == tableView_->viewport() && event->type() == QEvent::Resize) {
        makeVisibleCells();
    }
    if (inputView_ != nullptr && watched == inputView_ && event->type() == QEvent::KeyPress) {
        return handleFieldKey(static_cast<QKeyEvent*>(event));
    }
    return VxViewController::eventFilter(watched, event);
}

void MiniMainViewController::viewDidAppear() {
    if (appeared_) return;
    appeared_ = true;
    lastTableChangeTime_ = services_.now();
    trackEvent(VxEvent::miniWinDidAppear);
    services_.switchInputSourceForSearch();
    if (auto* panel = qobject_cast<MiniWindow*>(rootView_->window())) {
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
    reloadTable();
    services_.restoreInputSource();
}
