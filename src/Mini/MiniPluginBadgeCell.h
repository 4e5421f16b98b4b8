#pragma once
// A plugin item's row with a badge on the right: a short text on a pill.
#include "Mini/MiniMainViewCell.h"
#include "UI/VxView.h"

// The pill: fully rounded ends in the badge colours, following light and dark.
class PluginBadgeView : public VxView {
    Q_OBJECT
  public:
    explicit PluginBadgeView(QWidget* parent = nullptr);
    MiniRowLabel* label() const { return label_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    MiniRowLabel* label_;
};

class MiniPluginBadgeCell : public MiniMainViewCell {
    Q_OBJECT
  public:
    explicit MiniPluginBadgeCell(QWidget* parent = nullptr);
    void setupViews() override;
    PluginBadgeView* badgeView() const { return badgeView_; }

  private:
    PluginBadgeView* badgeView_;
};
