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

    // Registers the setting defaults and switches launching at login on at the first run.
    void setupUserDefaults();
    // Writes or removes the login autostart entry; true when that succeeded.
    bool launchAtLogin(bool enabled);
    // Passed by the autostart entry, so the start knows it came from logging in.
    static constexpr const char* kLoginLaunchArgument = "--login-launch";

private:
    VxApp() = default;
};
