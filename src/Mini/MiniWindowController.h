#pragma once
// Owns the mini window's panel and its content, the main view. Follows the
// pin setting, closes the panel when the application loses activation unless
// pinned, and selects tabs for Ctrl+1/2/3. Made once and kept for the process.
// Another window of the application that opens or takes the keyboard (the
// preferences, the console) closes an unpinned panel as losing activation does:
// the panel floats above that window and would cover it while it has the keys.
#include <memory>

#include "Mini/MiniTabIndex.h"
#include "UI/VxWindowController.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

class MiniMainViewController;
class UserDefaults;

class MiniWindowController : public VxWindowController {
    Q_OBJECT
  public:
    // With the main view as content, pinned as `settings` say.
    MiniWindowController(std::unique_ptr<VxViewController> content, UserDefaults& settings, QObject* parent = nullptr);
    ~MiniWindowController() override;

    rx::Relay<bool> pinned{false};

    void showWindow() override;
    void selectTab(MiniTabIndex tab);
    // The content when it is the main view; nothing otherwise.
    MiniMainViewController* mainViewController() const;

  protected:
    // Reports every window of the application that is about to close, and closes the
    // unpinned panel when another of its windows opens.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void followPinSetting(UserDefaults& settings);
    void applicationStateChanged(Qt::ApplicationState state);
    void otherWindowInFront();

    rx::DisposeBag disposeBag_;
};
