#pragma once
// The preferences pane that chooses the plugin that draws the Dock tile; for now an empty pane of its final size.
#include "Preferences/VxPreferViewController.h"

class VxDockViewController : public VxPreferViewController {
    Q_OBJECT
  public:
    using VxPreferViewController::VxPreferViewController;

  protected:
    QWidget* loadView() override;
};
