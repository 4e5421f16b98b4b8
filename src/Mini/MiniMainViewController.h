#pragma once
// The mini window's main view: header with the tab bar and buttons, the search
// or filter field, the list of rows, the clipboard counter and the update dot,
// all following the view model; keys, row activation, menus and row drags.
#include <QPointer>
#include <memory>

#include "Mini/MiniMainViewModel.h"
#include "Mini/MiniTabView.h"
#include "UI/VxViewController.h"

class VxPopUp;

class MiniMainViewController : public VxViewController {
    Q_OBJECT
  public:
    explicit MiniMainViewController(QObject* parent = nullptr);
    ~MiniMainViewController() override;

    MiniMainViewModel& viewModel() { return *viewModel_; }
    // The tab bar; nothing before the view is loaded.
    MiniTabView* tabView() const;
    // Closes the popover opened beside a row, if one is open.
    void closeRowPopover();

  private:
    std::unique_ptr<MiniMainViewModel> viewModel_;
};
