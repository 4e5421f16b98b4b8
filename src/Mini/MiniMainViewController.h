#pragma once
// The mini window's main view: header with the tab bar and buttons, the search
// or filter field, the list of rows, the clipboard counter and the update dot,
// all following the view model; keys, row activation, menus and row drags.
//
// Two states follow the view model's inputViewIsActivated: the input state
// (the field is shown and has the keyboard; searching or the clipboard tab)
// and the tab state (the tab bar instead of the field; a plugin tab).
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <functional>
#include <memory>
#include <optional>

#include "DataModel/WPasteboard.h"
#include "Mini/MiniMainViewCellDelegate.h"
#include "Mini/MiniMainViewModel.h"
#include "Mini/MiniMainViewRules.h"
#include "Mini/MiniTabView.h"
#include "UI/AppearanceWatch.h"
#include "UI/VxTableView.h"
#include "UI/VxViewController.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Emitter.h"

class MiniRowTableModel;
class QKeyEvent;
class QLabel;
class QMenu;
class QMimeData;
class VxHoverActionView;
class VxImageButton;
class VxImageView;
class VxPopUp;
class VxView;

class MiniMainViewController : public VxViewController, public MiniMainViewCellDelegate {
    Q_OBJECT
  public:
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

        static Services live();
    };

    static constexpr int kWidth = 640;
    static constexpr int kReloadCushionMs = 50;
    // Rows that slide under a still pointer take no hover for this long after a change.
    static constexpr qint64 kHoverHighlightPauseMs = 200;
    static constexpr qint64 kSettingsHoverPauseMs = 100;

    explicit MiniMainViewController(QObject* parent = nullptr);
    MiniMainViewController(MiniMainViewModel::Sources sources, Services services, QObject* parent = nullptr);
    ~MiniMainViewController() override;

    MiniMainViewModel& viewModel() { return *viewModel_; }
    // The tab bar; nothing before the view is loaded.
    MiniTabView* tabView() const;
    // Closes the popover opened beside a row, if one is open.
    void closeRowPopover();

    VxTableView* tableView() const { return tableView_; }
    VxImageButton* settingsButton() const;
    QLineEdit* inputView() const { return inputView_; }
    MiniRowTableModel* rowsModel() const { return rowsModel_; }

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

    void onCellMouseIn(const MiniMainViewCell* cell, bool isMouseIn) override;
    void onCellNeedRefreshPlugin(MiniMainViewCell* cell, const QString& pluginIdentifier) override;
    void onCellMoveToTop(const QString& identifier) override;

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Set-up and bindings.
    void bindViewModel();
    void bindHeader();
    void setupTable();
    void layoutViews();
    void applyTheme();
    void activationChanged(bool activated);
    void showSettingsImage(bool highlighted);
    void settingsHoverChanged(bool mouseIn);

    // Showing and hiding.
    void viewDidAppear();
    void viewWillDisappear();
    void viewDidDisappear();

    // The list.
    void tabSelected(MiniTabIndex tab);
    void scheduleReload();
    void fireReloadNow();
    void reloadTable();
    void makeVisibleCells();
    QWidget* makeCell(int row, const MiniMainViewCellModelPtr& model);
    void updateWindowHeight(qint64 rowCount);
    void updateNoDataTip(qint64 rowCount);
    void tableScrolled();
    void postMiniWinClicked(const MiniMainViewCellModel& model);
    bool recentlyChanged(qint64 pauseMs) const;

    // Keys.
    void startSearch();
    bool fieldReturn();
    bool fieldDigit(int digit);

    // Drag and drop.
    std::unique_ptr<QMimeData> dragData(int row) const;
    bool validateDrop(const QMimeData& data, const MiniMainViewRules::DropTarget& target) const;
    bool acceptDrop(const QMimeData& data, const MiniMainViewRules::DropTarget& target);

    std::unique_ptr<MiniMainViewModel> viewModel_;
    Services services_;

    QPointer<VxView> rootView_;
    QPointer<VxView> bgMaskView_;
    QPointer<VxTableView> tableView_;
    QPointer<VxHoverActionView> headerView_;
    QPointer<VxImageButton> showMainContextMenuButton_;
    QPointer<VxImageButton> pasteboardButton_;
    QPointer<MiniTabView> tabView_;
    QPointer<QLineEdit> inputView_;
    QPointer<VxView> inputContainer_;
    QPointer<VxImageView> searchIconView_;
    QPointer<VxHoverActionView> floatingCountView_;
    QPointer<QLabel> countLabel_;
    QPointer<QLabel> noDataTipLabel_;
    QPointer<VxView> dotView_;
    MiniRowTableModel* rowsModel_ = nullptr;

    rx::DisposeBag disposeBag_;
    // The popover beside a row while one is open.
    std::unique_ptr<VxPopUp> popUp_;
    QTimer cellRefreshCushionTimer_;
    // One backward turn of the settings button, repeated while the pointer stays on it.
    QVariantAnimation settingsSpin_;
    QDateTime lastTableChangeTime_;
    bool appeared_ = false;
    std::unique_ptr<AppearanceWatch> appearance_;
};
