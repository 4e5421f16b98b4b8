#pragma once
// A popover row with a second, monospaced text at its right end.
#include "Popover/MiniPopUpCell.h"

class MainTextPopUpCell : public MiniPopUpCell {
    Q_OBJECT
  public:
    explicit MainTextPopUpCell(QWidget* parent = nullptr);

    QLabel* mainTextLabel() const { return mainTextLabel_; }

  protected:
    void viewModelDidSet() override;
    void applyColors() override;

  private:
    QLabel* mainTextLabel_;
};
