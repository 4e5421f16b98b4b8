#pragma once
// The preferences pane that chooses the installed plugins; for now an empty pane of its final size.
#include "Preferences/VxPreferViewController.h"

class VxPluginsViewController : public VxPreferViewController {
    Q_OBJECT
  public:
    using VxPreferViewController::VxPreferViewController;

  protected:
    QWidget* loadView() override;
};
