// The main view following its view model: the parts wired to the view model
// and the services, and the switch between the input state and the tab state.
#include <QLineEdit>

#include "Mini/MiniClipboardCountView.h"
#include "Mini/MiniHeaderView.h"
#include "Mini/MiniMainViewController.h"
#include "Mini/MiniRowList.h"
#include "Mini/MiniSearchField.h"
#include "UI/VxImageButton.h"
#include "UI/VxPanel.h"
#include "UI/VxView.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

// bindRowList() comes before bindViewModel() so that the list's callbacks are in place when the
// view model's rows reach it.
void MiniMainViewController::viewDidLoad() {
    VxViewController::viewDidLoad();
    bindHeader();
    bindRowList();
    bindField();
    bindViewModel();
    layoutViews();
}

// The handlers hold a bare this, so they must not outlive the controller; each subscription
// therefore goes into disposeBag_.
void MiniMainViewController::bindHeader() {
    // The tab bar replays its current tab at once; only later selections are the user's.
    disposeBag_.add(
        tabView_->rxSelectedIndex.asObservable().skip(1).subscribe([this](MiniTabIndex tab) { tabSelected(tab); }));
    VxImageButton* settings = headerView_->showMainContextMenuButton();
    disposeBag_.add(settings->mouseIn.asObservable().observeOnMain().subscribe(
        [this](bool mouseIn) { settingsHoverChanged(mouseIn); }));
    connect(settings, &QAbstractButton::clicked, this, [this] { showMainContextMenu(); });
    connect(headerView_->pasteboardButton(), &QAbstractButton::clicked, this, [this] { showPasteHistory(); });
    // showMainContextMenu() sets this relay to false, and the dot disappears through this
    // subscription rather than by a direct call.
    disposeBag_.add(
        viewModel_->showDotView.asObservable().subscribe([this](bool show) { headerView_->setDotShown(show); }));
    // The popover belongs to a row, so it closes once the pointer has moved up to the header.
    disposeBag_.add(headerView_->isMouseIn.asObservable().subscribe([this](bool mouseIn) {
        if (mouseIn) closeRowPopover();
    }));

    floatingCountView_->mouseUpInsideBlock = [this](QMouseEvent*) { showCountViewContextMenu(); };
    disposeBag_.add(services_.pasteboardHistory.observeOnMain().subscribe([this](const QList<WPasteboard>& history) {
        floatingCountView_->setCount(history.size());
        // Follows setCount() so that the layout works with the new count.
        layoutViews();
    }));
}

void MiniMainViewController::bindRowList() {
    // The entries are matched by position. The row click and the height update both take one
    // qint64 and return nothing, so swapping them could go unnoticed by the compiler.
    rowList_->owner = {
        this,
        [this](qint64 from, qint64 to) { return viewModel_->moveCellModel(from, to); },
        [this](qint64 row) { rowClicked(row); },
        [this] { services_.showPluginPreferences(); },
        [this](qint64 rowCount) { updateWindowHeight(rowCount); },
        [this] { tableScrolled(); },
    };
    disposeBag_.add(services_.notifications.notifications(VxAppNotification::menuBarClicked)
                        .observeOnMain()
                        .subscribe([this](const Notification&) { closeRowPopover(); }));
}

void MiniMainViewController::bindField() {
    MiniSearchField& field = *headerView_->inputContainer();
    // The handler answers true for a key it has dealt with. Backspace, for example, gives false
    // while the field holds text, leaving the deletion to the field.
    field.keyDownBlock = [this](QKeyEvent* event) { return handleFieldKey(event); };
    // textEdited fires for the user's edits but not for setText(), so text set that way by code
    // does not come back into inputViewText as if typed.
    connect(inputView_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // What the user types stays private: only its length is logged.
        logDebug(QStringLiteral("query for set input text, length: %1").arg(text.size()));
        viewModel_->inputViewText.accept(text);
    });
}

void MiniMainViewController::bindViewModel() {
    MiniMainViewModel& model = *viewModel_;
    // The mode changes the height without changing the rows, so the present row count is passed
    // again.
    disposeBag_.add(model.windowMode.asObservable().subscribe(
        [this](MiniMainViewModel::MiniWinMode) { updateWindowHeight(viewModel_->cellModels.value().size()); }));
    disposeBag_.add(model.inputViewText.asObservable().subscribe([this](const QString& text) {
        headerView_->inputContainer()->showText(text);
        updateEmptyListContext();
        closeRowPopover();
    }));
    // Followed without observeOnMain(), because handleWindowKey() activates the field and sends it
    // the typed key straight afterwards; the field has to be ready by then.
    disposeBag_.add(
        model.inputViewIsActivated.asObservable().subscribe([this](bool activated) { activationChanged(activated); }));
    disposeBag_.add(model.cellModels.asObservable().observeOnMain().subscribe(
        [this](const QList<MiniMainViewCellModelPtr>& rows) { rowList_->setRows(rows); }));
    disposeBag_.add(model.currentTab.asObservable().observeOnMain().subscribe([this](MiniTabIndex tab) {
        // Goes ahead of the flush so that the reload already works with the new tab's context.
        updateEmptyListContext();
        // A tab switch never waits for the cushion.
        rowList_->flushPendingReload();
        floatingCountView_->setVisible(tab == MiniTabIndex::paste);
    }));
    // The number can lie outside the list: in the field Ctrl+0 gives 0 - 1 = -1, and Ctrl+9 gives
    // 8 however few rows there are.
    disposeBag_.add(model.hightlightedRow.asObservable().observeOnMain().subscribe(
        [this](qint64 row) { rowList_->highlightRow(row); }));
}

// Depends on both the tab and the text, so both subscriptions call it. Text of blanks alone does
// not count as a search.
void MiniMainViewController::updateEmptyListContext() {
    rowList_->setEmptyListContext({viewModel_->currentTab.value() == MiniTabIndex::paste,
                                   !viewModel_->inputViewText.value().trimmed().isEmpty()});
}

void MiniMainViewController::activationChanged(bool activated) {
    headerView_->showInputState(activated);
    closeRowPopover();

    // The cast gives null when the window is not a VxPanel; the panel's steps are then skipped and
    // the field's own focus calls still run.
    auto* panel = qobject_cast<VxPanel*>(rootView_->window());
    const SettingsHint& hint = services_.settingsHint;
    if (!activated) {
        if (panel != nullptr) panel->makeFirstResponder(nullptr);
        inputView_->clearFocus();
        // Leaving the input state drops the query. This passes through the inputViewText
        // subscription, which also empties the field and refreshes the empty-list context.
        viewModel_->inputViewText.accept(QString());
        if (!hint.dismiss()) logWarning(QStringLiteral("The settings hint will show again at the next launch."));
        headerView_->showSettingsImage(true);
    } else {
        if (panel != nullptr) panel->makeFirstResponder(inputView_);
        inputView_->setFocus(Qt::OtherFocusReason);
        // Until the user has once left the field, the settings button stays lit as a hint.
        headerView_->showSettingsImage(hint.shown());
    }
    headerView_->inputContainer()->showPlaceholderFor(viewModel_->currentTab.value() == MiniTabIndex::paste);
}

// Hovering the settings button with nothing typed returns to the tab state.
void MiniMainViewController::settingsHoverChanged(bool mouseIn) {
    if (!mouseIn || recentlyChanged(kSettingsHoverPauseMs)) return;
    // Deactivating clears the query, so the hover must not do it while text is there. One empty
    // copy, the view model's or the field's, is enough to go back.
    if (viewModel_->inputViewIsActivated.value() &&
        (viewModel_->inputViewText.value().isEmpty() || inputView_->text().isEmpty())) {
        viewModel_->inputViewIsActivated.accept(false);
    }
}

void MiniMainViewController::showPasteHistory() {
    // The tab is set before the activation because activationChanged() reads currentTab to choose
    // the placeholder; in the other order it would pick the one for the previous tab.
    viewModel_->currentTab.accept(MiniTabIndex::paste);
    viewModel_->inputViewIsActivated.accept(true);
    services_.switchInputSourceForSearch();
}
