#pragma once
// A popover row with an on/off switch. A click on the row toggles the switch as
// a click on the switch does; every change goes to the page.
#include "Popover/MiniPopUpCell.h"
#include "UI/VxSwitchView.h"

class SwitchPopUpCell : public MiniPopUpCell {
    Q_OBJECT
  public:
    explicit SwitchPopUpCell(QWidget* parent = nullptr);

    VxSwitchView* switchView() const { return switchView_; }
    // Toggles the switch on the main queue; true at once.
    bool handleClick() override;

  protected:
    void viewModelDidSet() override;

  private:
    VxSwitchView* switchView_;
};
