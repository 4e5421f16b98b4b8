#pragma once
// The base of the preferences window's panes. A pane is made afresh each time
// its tab is chosen; the subscriptions of its bindings go into `disposeBag` and
// end with it.
#include "UI/VxViewController.h"
#include "Util/Rx/Disposable.h"

class VxPreferViewController : public VxViewController {
    Q_OBJECT
  public:
    using VxViewController::VxViewController;

    rx::DisposeBag disposeBag;

  protected:
    void viewDidLoad() override;
};
