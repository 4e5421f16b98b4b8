#pragma once
// The permission window's content: why the keyboard features need more of the
// session, an example check box that mirrors whether they have it, one row per
// feature saying what it lacks, and what the user can do about it.
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "AX/AXAuthViewModel.h"
#include "Extension/VxColor.h"
#include "UI/AppearanceWatch.h"
#include "UI/VxImageView.h"
#include "UI/VxViewController.h"

class AXAuthViewController : public VxViewController {
    Q_OBJECT
  public:
    // Coloured for the appearance `appearance` tells, again at every switch.
    AXAuthViewController(InputCapabilities& capabilities, std::function<Appearance()> appearance,
                         QObject* parent = nullptr);
    ~AXAuthViewController() override;

    // The views, once `view()` made them.
    // Hidden: no settings page of a Linux desktop grants what is missing.
    QPushButton* openPrefsButton() const { return openPrefsButton_; }
    QCheckBox* checkBox() const { return checkBox_; }
    VxView* bgView() const { return bgView_; }
    VxImageView* logoView() const { return logoView_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* needsPermissionLabel() const { return needsPermissionLabel_; }
    QLabel* howLookLabel() const { return howLookLabel_; }
    QLabel* ifDisabledLabel() const { return ifDisabledLabel_; }
    // Each feature's title and status, in the view model's order.
    const std::vector<std::pair<QLabel*, QLabel*>>& featureLabels() const { return featureLabels_; }

    // The example check box cannot be changed: a click puts it back and explains.
    void onCheckBoxCilcked();

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

  private:
    QWidget* makeExamplePanel();
    void applyAppearance(bool dark);

    QPointer<QPushButton> openPrefsButton_;
    QPointer<QCheckBox> checkBox_;
    QPointer<VxView> bgView_;
    QPointer<VxImageView> logoView_;
    QPointer<QLabel> titleLabel_;
    QPointer<QLabel> needsPermissionLabel_;
    QPointer<QLabel> howLookLabel_;
    QPointer<QLabel> ifDisabledLabel_;
    std::vector<std::pair<QLabel*, QLabel*>> featureLabels_;
    AXAuthViewModel viewModel_;
    std::function<Appearance()> appearance_;
    std::unique_ptr<AppearanceWatch> appearanceWatch_;  // once the view is loaded
};
