#pragma once
// The General pane's one piece of state: whether the login-start check box can be
// used, which it cannot while a change of the login start is being made.
#include <functional>

#include "Util/Rx/Relay.h"
#include "Util/UserDefaults.h"

class GeneralViewModel {
  public:
    // `launchAtLogin` writes or removes the login start and tells whether that worked.
    GeneralViewModel(UserDefaults& defaults, std::function<bool(bool enabled)> launchAtLogin);

    rx::Relay<bool> autoLaunchButtonEnabled{true};

    // Switches the login start to the opposite of the stored choice and stores the
    // new choice only when the switch worked.
    void toggleAutoLaunch();

  private:
    UserDefaults& defaults_;
    std::function<bool(bool)> launchAtLogin_;
};
