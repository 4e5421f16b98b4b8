#pragma once
// A titled switch for showing the selected plugin on one surface (menu bar, Dock).
// While the plugin does not offer the surface the switch is off to the touch: a
// press on it shows a tip instead.
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "UI/VxSwitchView.h"

class PluginDisplaySwitch : public QWidget {
    Q_OBJECT
  public:
    PluginDisplaySwitch(const QString& title, QWidget* parent = nullptr);

    // `offered`: the plugin offers the surface; `on`: it is shown there.
    void showOption(bool offered, bool on);
    // Puts the switch back without telling anyone, after a change was refused.
    void snapBack();

    // Told the new state of every change the user makes.
    std::function<void(bool)> changed;
    // Told of a press on the switch while the surface is not offered.
    std::function<void()> tipRequested;

    VxSwitchView* switchView() const { return switchView_; }
    bool offered() const { return offered_; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QPointer<QLabel> titleLabel_;
    QPointer<VxSwitchView> switchView_;
    bool offered_ = false;
};
