#pragma once
// The mini window's main view: the header (MiniHeaderView, holding the
// MiniSearchField), the list of rows (MiniRowList) and the clipboard counter
// (MiniClipboardCountView), wired to the view model; keys, row activation,
// menus and the row popover.
//
// Two states follow the view model's inputViewIsActivated: the input state
// (the field is shown and has the keyboard; searching or the clipboard tab)
// and the tab state (the tab bar instead of the field; a plugin tab).
//
// The row popover opens beside the row (right side first) for a row on
// screen only, and closes on typing, a switch of input state, a status-item
// click ("menuBarClicked"), the pointer entering the header, the panel hiding
// and the application losing activation. Typed and clipboard text is never
// logged, only its length.
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "DataModel/WPasteboard.h"
#include "Mini/MiniMainViewCellDelegate.h"
#include "Mini/MiniMainViewModel.h"
#include "Mini/MiniTabView.h"
#include "Plugin/SurfaceData/PopOver.h"
#include "Popover/PopoverServices.h"
#include "Service/HotKeyChoices.h"
#include "UI/VxViewController.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"

class MiniClipboardCountView;
class MiniHeaderView;
class MiniRowList;
class MiniRowTableModel;
class QKeyEvent;
class QMenu;
class VxImageButton;
class VxPopUp;
class VxTableView;
class VxView;

class MiniMainViewController : public VxViewController, public MiniMainViewCellDelegate {
    Q_OBJECT
  public:
    // The settings button's first-run hint: whether it still shows, and ending it
    // (false when that could not be stored).
    struct SettingsHint {
        std::function<bool()> shown;
        std::function<bool()> dismiss;

        static SettingsHint live();
    };

    // What the view uses of the application's services; tests pass their own.
    struct Services {
        std::function<std::optional<QString>()> pasteboardString;
        std::function<void(int minutes)> clearPasteboard;
        rx::Observable<QList<WPasteboard>> pasteboardHistory;
        std::function<rx::Observable<rx::Unit>(const QString& pluginIdentifier)> reloadAndRunPlugin;
        std::function<void()> switchInputSourceForSearch;
        std::function<void()> restoreInputSource;
        // The preferences window on its plugin list.
        std::function<void()> showPluginPreferences;
        std::function<QDateTime()> now;
        // A plugin's popover content as the popover service holds it now.
        std::function<std::optional<SurfaceData::PopOver>(const QString& identifier)> popoverContent;
        // What the rows' popovers use.
        std::shared_ptr<const PopoverServices> popovers;
        // The application menu's entries, owned by `parent`.
        std::function<QList<QAction*>(QObject* parent)> mainMenuItems;
        // The clipboard hot key while the application holds it; none otherwise.
        std::function<std::optional<PasteHistoryHotKey>()> heldPasteHistoryKey;
        SettingsHint settingsHint;
        // Its "menuBarClicked" closes the row popover.
        NotificationCenter& notifications;

        static Services live();
    };

    static constexpr int kWidth = 640;
    // Rows that slide under a still pointer take no hover for this long after a change.
    static constexpr qint64 kHoverHighlightPauseMs = 200;
    static constexpr qint64 kSettingsHoverPauseMs = 100;
    // Row popovers: rows that just moved under the pointer open none; the
    // pointer must rest this long on another plugin's row to switch; the
    // highlighted row's popover comes back this long after scrolling stops.
    static constexpr qint64 kPopUpHoverPauseMs = 100;
    static constexpr int kPopUpSwitchDelayMs = 50;
    static constexpr int kPopUpSettleDelayMs = 200;

    MiniMainViewController(MiniMainViewModel::Sources sources, Services services, QObject* parent = nullptr);
    ~MiniMainViewController() override;

    MiniMainViewModel& viewModel() { return *viewModel_; }
    // Closes the popover opened beside a row, if one is open.
    void closeRowPopover();
    // Opens the popover of the first row of the plugin (or clipboard entry)
    // beside it, after closing the open one; nothing for a row without content.
    void presentPopUp(const QString& identifier);
    // The popover beside a row while one is open.
    VxPopUp* rowPopUp() const { return popUp_.get(); }

    // The parts of the view; nothing before the view is loaded.
    MiniTabView* tabView() const { return tabView_; }
    QLineEdit* inputView() const { return inputView_; }
    VxImageButton* settingsButton() const;
    VxTableView* tableView() const;
    MiniRowTableModel* rowsModel() const;

    // Shows a context menu at the pointer; the menu deletes itself when closed.
    // Replaceable so that a caller can look at a menu instead of showing it.
    std::function<void(QMenu*)> popUpMenu;

    // Key presses that reach the panel: true when consumed.
    bool handleWindowKey(QKeyEvent* event);
    // The field's commands (Return, arrows, Backspace on an empty field, Ctrl+digit): true when consumed.
    bool handleFieldKey(QKeyEvent* event);
    // A click on the row at `row`.
    void rowClicked(qint64 row);
    // Selects a tab in the tab bar as a click on its button would.
    void selectTab(MiniTabIndex tab);

    // The clipboard button, the settings button's menu and the clipboard counter's menu.
    void showPasteHistory();
    void showMainContextMenu();
    void showCountViewContextMenu();

    // Its view is about to be destroyed with the panel: events from it are no longer followed.
    void stopWatchingView();

    void onCellMouseIn(const MiniMainViewCell* cell, bool isMouseIn) override;
    void onCellNeedRefreshPlugin(MiniMainViewCell* cell, const QString& pluginIdentifier) override;
    void onCellMoveToTop(const QString& identifier) override;

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Wiring the parts to the view model and the services.
    void bindHeader();
    void bindField();
    void bindRowList();
    void bindViewModel();
    void updateEmptyListContext();
    void layoutViews();
    void activationChanged(bool activated);
    void settingsHoverChanged(bool mouseIn);

    // Showing and hiding.
    void viewDidAppear();
    void viewWillDisappear();
    void viewDidDisappear();

    // The rows.
    void tabSelected(MiniTabIndex tab);
    void updateWindowHeight(qint64 rowCount);
    void postMiniWinClicked(const MiniMainViewCellModel& model);
    bool recentlyChanged(qint64 pauseMs) const;

    // Row popovers.
    void showPopUp(const MiniMainViewCell* cell, const QString& identifier);
    void tableScrolled();
    void schedulePopUp(int delayMs, std::function<void()> open);
    void presentPopUpForVisibleHighlightedRow();
    std::optional<QRect> rowFrameOnScreen(qint64 row) const;

    // Keys.
    void startSearch();
    bool fieldReturn();
    bool fieldDigit(int digit);

    std::unique_ptr<MiniMainViewModel> viewModel_;
    Services services_;

    // Held as a widget: the view tells of its own end (its filtered events) while
    // only its widget part is left, where a pointer to the view type is invalid.
    QPointer<QWidget> rootView_;
    QPointer<VxView> bgMaskView_;
    QPointer<MiniHeaderView> headerView_;
    QPointer<MiniRowList> rowList_;
    QPointer<MiniClipboardCountView> floatingCountView_;
    // The tab bar and the field, held by the header.
    QPointer<MiniTabView> tabView_;
    QPointer<QLineEdit> inputView_;

    rx::DisposeBag disposeBag_;
    // The popover beside a row while one is open.
    std::unique_ptr<VxPopUp> popUp_;
    // The one pending delayed opening: a newer delay of either kind replaces it.
    QTimer popUpDelayTimer_;
    std::function<void()> delayedPopUp_;
    QDateTime lastTableChangeTime_;
    bool appeared_ = false;
};
