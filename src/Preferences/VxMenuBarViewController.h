#pragma once
// The preferences pane that chooses the plugins shown in the menu bar; for now an empty pane of its final size.
#include "Preferences/VxPreferViewController.h"

class VxMenuBarViewController : public VxPreferViewController {
    Q_OBJECT
  public:
    using VxPreferViewController::VxPreferViewController;

  protected:
    QWidget* loadView() override;
};
