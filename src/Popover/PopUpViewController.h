#pragma once
// The popover page of a plugin's rows: a flat list, or tabs each holding a
// list. Sized from its number of rows, kept current while new content
// arrives; a row click and a switch change go to the plugin's script module
// as "popoverClicked" and "popoverSwitchChanged".
#include <QPointer>

#include "Popover/MiniPopUpCellDelegate.h"
#include "Popover/PopUpBaseViewController.h"
#include "Popover/VxPopUpViewModel.h"

class MiniPopUpCell;
class PopUpTabView;
class PopUpToolBarView;
class PopoverResizeDelegate;
class VxDivider;
class VxTableView;
class PopUpRowsModel;

class PopUpViewController : public PopUpBaseViewController, public MiniPopUpCellDelegate {
    Q_OBJECT
  public:
    static constexpr int kWidth = 320;

    explicit PopUpViewController(std::shared_ptr<const PopoverServices> services, QObject* parent = nullptr);
    ~PopUpViewController() override;

    VxPopUpViewModel viewModel;
    PopoverResizeDelegate* delegate = nullptr;

    void load(const QList<SurfaceData::PopOverItem>& popovers, const std::optional<QDateTime>& lastUpdatedTime);
    void load(const QList<SurfaceData::PopOverTab>& tabs, const std::optional<QDateTime>& lastUpdatedTime);

    void onReloadButtonClicked();
    void onMoreButtonClicked();

    // A click on the row at `row`: reports it, then lets the row act.
    void rowClicked(int row);
    void popUpCellSwitchChanged(const QString& pluginIdentifier, bool isOn, const QString& acUniqueID) override;

    VxTableView* tableView() const;
    PopUpToolBarView* toolbarView() const;
    PopUpTabView* tabView() const;
    // The cell of a row if it has been made (rows get cells when they are scrolled into view).
    MiniPopUpCell* cell(int row) const;

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void applyTheme(bool dark) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void reloadRows(int count);
    void makeVisibleCells();
    void resizePage(double height);
    void layoutViews();

    QPointer<VxTableView> tableView_;
    QPointer<PopUpToolBarView> toolbarView_;
    QPointer<PopUpTabView> tabView_;
    QPointer<VxDivider> divider_;
    PopUpRowsModel* rowsModel_ = nullptr;
    bool showsTabs_ = true;
};
