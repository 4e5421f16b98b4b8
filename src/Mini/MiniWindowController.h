#pragma once
// Owns the mini window's panel and its content, the main view. Follows the
// pin setting, closes the panel when the application loses activation unless
// pinned, and selects tabs for Ctrl+1/2/3. Made once and kept for the process.
#include "Mini/MiniTabIndex.h"
#include "UI/VxWindowController.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

class MiniMainViewController;

class MiniWindowController : public VxWindowController {
    Q_OBJECT
  public:
    explicit MiniWindowController(QObject* parent = nullptr);

    rx::Relay<bool> pinned{false};

    void showWindow() override;
    void selectTab(MiniTabIndex tab);
    // The content when it is the main view; nothing otherwise.
    MiniMainViewController* mainViewController() const;

  private:
    rx::DisposeBag disposeBag_;
};
