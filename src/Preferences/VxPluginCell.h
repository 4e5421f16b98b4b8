#pragma once
// The plugin rows of the Plugins, Menu Bar and Dock panes: a round icon and the
// plugin's name on the row's own selection fill, and on the right a check box
// (GeneralPluginCell: enables the plugin) or a radio button (RadioPluginCell:
// chooses it for a surface). RadioNoneCell is the row that stands for no plugin.
// A cell is made for one row and never reused; it takes each press itself, so one
// click does one thing. Main thread.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "Extension/VxColor.h"
#include "Preferences/VxPluginCellModel.h"
#include "UI/AppearanceWatch.h"
#include "UI/VxView.h"
#include "Util/Rx/Disposable.h"

class VxPluginCell : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kIconSize = 28;

    // The selected row is drawn for the appearance `appearance` tells.
    explicit VxPluginCell(std::function<Appearance()> appearance, QWidget* parent = nullptr);

    std::shared_ptr<VxPluginCellModel> viewModel() const { return viewModel_; }
    // Binds the cell to the model; none clears it.
    void setViewModel(std::shared_ptr<VxPluginCellModel> model);

    // Told when a press on the cell should select its row.
    std::function<void()> selectRequested;

    // A ring around the cell while a context menu opened on it shows.
    bool drawFocusRing() const { return drawFocusRing_; }
    void setDrawFocusRing(bool draw);

    QLabel* iconView() const { return iconView_; }
    QLabel* titleLabel() const { return titleLabel_; }

  protected:
    virtual void bind(VxPluginCellModel& model);
    virtual void resetContent();
    // The button on the right; every press at or right of its left edge clicks it,
    // whatever its height in the row. None in the base cell.
    virtual QAbstractButton* accessory() const { return nullptr; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    rx::DisposeBag disposeBag;

  private:
    void updateTitleColor();
    // Icon and title of a disabled plugin show at half strength.
    qreal contentAlpha() const;

    QPointer<QLabel> iconView_;
    QPointer<QLabel> titleLabel_;
    std::shared_ptr<VxPluginCellModel> viewModel_;
    std::function<Appearance()> appearance_;
    AppearanceWatch appearanceWatch_;
    bool drawFocusRing_ = false;
};

// The Plugins pane's row: the enable check box and the update dot.
class GeneralPluginCell : public VxPluginCell {
    Q_OBJECT
  public:
    // `toggleEnabled` flips the stored enabled state of the plugin with that identifier.
    GeneralPluginCell(std::function<void(const QString&)> toggleEnabled, std::function<Appearance()> appearance,
                      QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return checkBox_; }
    VxView* dotView() const { return dotView_; }

  protected:
    void bind(VxPluginCellModel& model) override;
    QAbstractButton* accessory() const override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void onCheckBoxChanged();

    std::function<void(const QString&)> toggleEnabled_;
    QPointer<QCheckBox> checkBox_;
    QPointer<VxView> dotView_;
};

// Told the plugin identifier (or the none row's placeholder) and whether the button
// is now on; false when the change was not taken, and the button shows the stored
// state again. The buttons are not exclusive: a click on one that is on turns it off.
using RadioStateChanged = std::function<bool(const QString&, bool)>;

// The Menu Bar and Dock panes' row: a radio button, enabled while the plugin is.
class RadioPluginCell : public VxPluginCell {
    Q_OBJECT
  public:
    explicit RadioPluginCell(std::function<Appearance()> appearance, QWidget* parent = nullptr);

    RadioStateChanged radioStateChanged;
    QRadioButton* radioButton() const { return radioButton_; }

  protected:
    void bind(VxPluginCellModel& model) override;
    QAbstractButton* accessory() const override;

  private:
    void onRadioButtonChanged();

    QPointer<QRadioButton> radioButton_;
};

// The row for no plugin at all ("Pref-None"); on while `radioSelected` is.
class RadioNoneCell : public VxPluginCell {
    Q_OBJECT
  public:
    explicit RadioNoneCell(std::function<Appearance()> appearance, QWidget* parent = nullptr);

    RadioStateChanged radioStateChanged;
    rx::Relay<bool> radioSelected{false};
    QRadioButton* radioButton() const { return radioButton_; }
    const QString pluginID;

  protected:
    QAbstractButton* accessory() const override;

  private:
    QPointer<QRadioButton> radioButton_;
    rx::DisposeBag radioBinding_;
};
