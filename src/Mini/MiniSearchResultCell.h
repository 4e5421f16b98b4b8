#pragma once
// Rows of the search and clipboard tabs. On the right a hint names the key that
// runs the row: Return on the highlighted row, Ctrl with the row's number on
// the first nine rows.
#include "Mini/MiniMainViewCell.h"

class MiniSearchResultCell : public MiniMainViewCell {
    Q_OBJECT
  public:
    explicit MiniSearchResultCell(QWidget* parent = nullptr);
    void setupViews() override;
    // Rewrites the hint from the model's highlight and the cell's row.
    virtual void updateHotkeyLabel();
    MiniRowLabel* hotkeyLabel() const { return hotkeyLabel_; }

  private:
    MiniRowLabel* hotkeyLabel_;
};

// The clipboard rows: the detail sits on the title's line, before the hint.
class MiniSingleLineSearchResultCell : public MiniSearchResultCell {
    Q_OBJECT
  public:
    explicit MiniSingleLineSearchResultCell(QWidget* parent = nullptr);
};
