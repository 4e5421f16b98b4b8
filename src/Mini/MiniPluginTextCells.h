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

class MiniPluginPrefixCell : public MiniMainViewCell {
    Q_OBJECT
  public:
    explicit MiniPluginPrefixCell(QWidget* parent = nullptr);
    void setupViews() override;
    MiniRowLabel* prefixTextLabel() const { return prefixTextLabel_; }
    MiniRowLabel* mainTextLabel() const { return mainTextLabel_; }

  private:
    MiniRowLabel* prefixTextLabel_;
    MiniRowLabel* mainTextLabel_;
};

class MiniPluginPostfixCell : public MiniMainViewCell {
    Q_OBJECT
  public:
    explicit MiniPluginPostfixCell(QWidget* parent = nullptr);
    void setupViews() override;
    MiniRowLabel* postfixTextLabel() const { return postfixTextLabel_; }
    MiniRowLabel* mainTextLabel() const { return mainTextLabel_; }

  private:
    MiniRowLabel* mainTextLabel_;
    MiniRowLabel* postfixTextLabel_;
};
