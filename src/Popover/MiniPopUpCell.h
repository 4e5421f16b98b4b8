#pragma once
// A row of a popover list showing its title (at most two lines, the last cut with
// "…" when the title goes on: MiniPopUpCellTitle), filled while
// the pointer is over it, with a separator line at the bottom. The base of the
// rows with a second text, an image or a switch.
#include <QHBoxLayout>
#include <QLabel>
#include <functional>
#include <optional>

#include "Popover/MiniPopUpCellTitle.h"
#include "Popover/VxPopUpCellModel.h"
#include "UI/AppearanceWatch.h"
#include "UI/VxDivider.h"

class MiniPopUpCellDelegate;

class MiniPopUpCell : public QWidget {
    Q_OBJECT
  public:
    explicit MiniPopUpCell(QWidget* parent = nullptr);

    // The page, told of switch changes.
    MiniPopUpCellDelegate* delegate = nullptr;
    // Called on a click on the row (outside its own controls).
    std::function<void()> clicked;

    const std::optional<VxPopUpCellModel>& viewModel() const { return viewModel_; }
    // Shows the row's model.
    void setViewModel(VxPopUpCellModel model);
    // The row's own action after a click was reported; false when it has none.
    virtual bool handleClick() { return false; }

    MiniPopUpCellTitle* titleLabel() const { return titleLabel_; }
    bool isMouseIn() const { return isMouseIn_; }

  protected:
    // Where the kinds put their own view, right of the title.
    QHBoxLayout* accessoryLayout() const { return layout_; }
    virtual void viewModelDidSet() {}
    // Re-applies the colours after a switch between light and dark.
    virtual void applyColors();

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::optional<VxPopUpCellModel> viewModel_;
    MiniPopUpCellTitle* titleLabel_;
    VxDivider* divider_;
    QHBoxLayout* layout_;
    bool isMouseIn_ = false;
    bool pressed_ = false;
    AppearanceWatch appearance_{[this] { applyColors(); }};
};
