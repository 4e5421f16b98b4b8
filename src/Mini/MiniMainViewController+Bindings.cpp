// The main view following its view model: set-up, the field, the header and
// the switch between the input state and the tab state.
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>

#include "Extension/NamedImage.h"
#include "Mini/MiniMainViewController.h"
#include "Mini/MiniRowTableModel.h"
#include "Service/VxApp.h"
#include "UI/VxHoverActionView.h"
#include "UI/VxImageButton.h"
#include "UI/VxImageView.h"
#include "UI/VxPanel.h"
#include "UI/VxTableView.h"
#include "UI/VxView.h"
#include "Util/Log.h"

namespace {
constexpr double kCountOpacityHovered = 1.0;
constexpr double kCountOpacityResting = 0.5;
}  // namespace

void MiniMainViewController::viewDidLoad() {
    VxViewController::viewDidLoad();
    appearance_ = std::make_unique<AppearanceWatch>([this] { applyTheme(); });
    applyTheme();
    bindHeader();
    setupTable();
    bindViewModel();
    layoutViews();
}

void MiniMainViewController::bindHeader() {
    // The tab bar replays its current tab at once; only later selections are the user's.
    disposeBag_.add(tabView_->rxSelectedIndex.asObservable().skip(1).subscribe(
        [this](MiniTabIndex tab) { tabSelected(tab); }));

    headerView_->canMoveWindow = true;
    searchIconView_->canMoveWindow = true;

    showMainContextMenuButton_->hoverImage = namedImage(u"icon-tavo-setting_hover");
    disposeBag_.add(showMainContextMenuButton_->mouseIn.asObservable().observeOnMain().subscribe(
        [this](bool mouseIn) { settingsHoverChanged(mouseIn); }));
    connect(&settingsSpin_, &QVariantAnimation::valueChanged, showMainContextMenuButton_,
            [this](const QVariant& degrees) { showMainContextMenuButton_->setRotation(degrees.toReal()); });
    // The button finishes the turn during which the pointer left it.
    connect(&settingsSpin_, &QVariantAnimation::finished, this, [this] {
        if (showMainContextMenuButton_ && showMainContextMenuButton_->mouseIn.value()) settingsSpin_.start();
    });
    connect(showMainContextMenuButton_, &QAbstractButton::clicked, this, [this] { showMainContextMenu(); });

    pasteboardButton_->setImage(namedImage(u"pasteboard"));
    connect(pasteboardButton_, &QAbstractButton::clicked, this, [this] { showPasteHistory(); });

    dotView_->setBackgroundColor(QColor(Qt::red));
    disposeBag_.add(viewModel_->showDotView.asObservable().subscribe([this](bool show) { dotView_->setVisible(show); }));

    disposeBag_.add(headerView_->isMouseIn.asObservable().subscribe([this](bool mouseIn) {
        if (mouseIn) closeRowPopover();
    }));
    floatingCountView_->mouseUpInsideBlock = [this](QMouseEvent*) { showCountViewContextMenu(); };
    disposeBag_.add(floatingCountView_->isMouseIn.asObservable().subscribe([this](bool mouseIn) {
        auto* effect = static_cast<QGraphicsOpacityEffect*>(floatingCountView_->graphicsEffect());
        effect->setOpacity(mouseIn ? kCountOpacityHovered : kCountOpacityResting);
    }));
    disposeBag_.add(services_.pasteboardHistory.observeOnMain().subscribe([this](const QList<WPasteboard>& history) {
        countLabel_->setText(QString::number(history.size()) + QLatin1Char(' ') + qtTrId("clipings"));
        layoutViews();
    }));
}

void MiniMainViewController::bindViewModel() {
    MiniMainViewModel& model = *viewModel_;
    disposeBag_.add(model.windowMode.asObservable().subscribe(
        [this](MiniMainViewModel::MiniWinMode) { updateWindowHeight(viewModel_->cellModels.value().size()); }));

    inputContainer_->setBackgroundColor(std::nullopt);
    connect(inputView_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // What the user types stays private: only its length is logged.
        logDebug(QStringLiteral("query for set input text, length: %1").arg(text.size()));
        viewModel_->inputViewText.accept(text);
    });
    inputView_->installEventFilter(this);
    disposeBag_.add(model.inputViewText.asObservable().subscribe([this](const QString& text) {
        if (inputView_->text() != text) inputView_->setText(text);
        closeRowPopover();
    }));
    disposeBag_.add(model.inputViewIsActivated.asObservable().subscribe(
        [this](bool activated) { activationChanged(activated); }));
    disposeBag_.add(model.cellModels.asObservable().observeOnMain().subscribe(
        [this](const QList<MiniMainViewCellModelPtr>&) { scheduleReload(); }));
    disposeBag_.add(model.currentTab.asObservable().observeOnMain().subscribe([this](MiniTabIndex tab) {
        // A tab switch never waits for the cushion.
        if (cellRefreshCushionTimer_.isActive()) fireReloadNow();
        floatingCountView_->setVisible(tab == MiniTabIndex::paste);
    }));
    disposeBag_.add(model.hightlightedRow.asObservable().observeOnMain().subscribe([this](qint64 row) {
        if (row < 0 || row >= rowsModel_->rowCount()) return;
        tableView_->scrollTo(rowsModel_->index(int(row), 0));
    }));
}

void MiniMainViewController::activationChanged(bool activated) {
    inputView_->setEnabled(activated);
    inputView_->setReadOnly(!activated);
    inputView_->setVisible(activated);
    inputContainer_->setVisible(activated);
    tabView_->setVisible(!activated);
    closeRowPopover();

    auto* panel = qobject_cast<VxPanel*>(rootView_->window());
    VxApp& app = VxApp::shared();
    if (!activated) {
        if (panel != nullptr) panel->makeFirstResponder(nullptr);
        inputView_->clearFocus();
        viewModel_->inputViewText.accept(QString());
        AppInfo info = app.appInfo();
        info.highlightMainContextMenuAtFirstRun = false;
        app.setAppInfo(info);
        if (!app.saveAppInfo()) logWarning(QStringLiteral("The settings hint will show again at the next launch."));
        showSettingsImage(true);
    } else {
        if (panel != nullptr) panel->makeFirstResponder(inputView_);
        inputView_->setFocus(Qt::OtherFocusReason);
        // Until the user has once left the field, the settings button stays lit as a hint.
        showSettingsImage(app.appInfo().highlightMainContextMenuAtFirstRun);
    }

    const bool clipboard = viewModel_->currentTab.value() == MiniTabIndex::paste;
    inputView_->setPlaceholderText(qtTrId(clipboard ? "Pasteboard-Placeholder" : "Search-Placeholder"));
    searchIconView_->setImage(namedImage(clipboard ? u"pasteboard" : u"search"));
    pasteboardButton_->setVisible(!activated);
}

void MiniMainViewController::showSettingsImage(bool highlighted) {
    const QImage image = namedImage(highlighted ? u"icon-tavo-setting_hover" : u"icon-tavo-setting_normal");
    VxImageButton& button = *showMainContextMenuButton_;
    // The source of the button's tints follows too, so a later re-tint keeps this picture.
    button.origionalImage = image;
    button.setImage(image);
    button.updateImages();
}

// Hovering the settings button with nothing typed returns to the tab state.
void MiniMainViewController::settingsHoverChanged(bool mouseIn) {
    if (!mouseIn) return;
    if (settingsSpin_.state() != QAbstractAnimation::Running) settingsSpin_.start();
    if (recentlyChanged(kSettingsHoverPauseMs)) return;
    if (viewModel_->inputViewIsActivated.value() &&
        (viewModel_->inputViewText.value().isEmpty() || inputView_->text().isEmpty())) {
        viewModel_->inputViewIsActivated.accept(false);
    }
}

void MiniMainViewController::showPasteHistory() {
    viewModel_->currentTab.accept(MiniTabIndex::paste);
    viewModel_->inputViewIsActivated.accept(true);
    services_.switchInputSourceForSearch();
}
