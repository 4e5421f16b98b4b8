#pragma once
// Rows of plugin items whose accessory is text on the right: the main text
// alone, with a prefix before it or with a postfix after it. Each shows only
// its own style's texts; any other style leaves them empty.
#include "Mini/MiniMainViewCell.h"

class MiniPluginMainTextCell : public MiniMainViewCell {
    Q_OBJECT
  public:
    explicit MiniPluginMainTextCell(QWidget* parent = nullptr);
    void setupViews() override;
    MiniRowLabel* mainTextLabel() const { return mainTextLabel_; }

  private:
    MiniRowLabel* mainTextLabel_;
};

// The main text with a smaller text beside it.
class MiniPluginSideTextCell : public MiniMainViewCell {
    Q_OBJECT
  public:
    void setupViews() override;
    MiniRowLabel* mainTextLabel() const { return mainTextLabel_; }

  protected:
    struct Side {
        MiniWinDisplayStyle::Kind kind;      // the style that has the side text
        QString MiniWinDisplayStyle::*text;  // which of its texts it is
        const VxColor& (*color)();
        bool beforeMainText;
    };
    MiniPluginSideTextCell(Side side, QWidget* parent);
    MiniRowLabel* sideTextLabel() const { return sideTextLabel_; }

  private:
    Side side_;
    MiniRowLabel* sideTextLabel_;
    MiniRowLabel* mainTextLabel_;
};

class MiniPluginPrefixCell : public MiniPluginSideTextCell {
    Q_OBJECT
  public:
    explicit MiniPluginPrefixCell(QWidget* parent = nullptr);
    MiniRowLabel* prefixTextLabel() const { return sideTextLabel(); }
};

class MiniPluginPostfixCell : public MiniPluginSideTextCell {
    Q_OBJECT
  public:
    explicit MiniPluginPostfixCell(QWidget* parent = nullptr);
    MiniRowLabel* postfixTextLabel() const { return sideTextLabel(); }
};
