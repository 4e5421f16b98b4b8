#pragma once
// The central application object: application-wide state that every layer
// reads. Window commands that need widgets are added by the application layer.
#include "Service/NetworkType.h"
#include "Util/Rx/Relay.h"

class VxApp {
  public:
    static VxApp& shared();

    rx::Relay<bool> isDarkMode{false};
    rx::Relay<NetworkType> networkType{NetworkType::unknown};

  private:
    VxApp() = default;
};
