#pragma once
// A plugin item's row with an on/off switch on the right. Flipping it tells the
// plugin at once; the row keeps the new position until the plugin updates the
// item or the list is rebuilt.
#include "Mini/MiniMainViewCell.h"
#include "UI/VxSwitchView.h"

class MiniPluginSwitchCell : public MiniMainViewCell {
    Q_OBJECT
  public:
    explicit MiniPluginSwitchCell(QWidget* parent = nullptr);
    void setupViews() override;
    VxSwitchView* switchView() const { return switchView_; }

  private:
    VxSwitchView* switchView_;
};
