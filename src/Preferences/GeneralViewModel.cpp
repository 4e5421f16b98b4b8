/*
 * Flips the stored login-start choice: the callback makes the change first, and the setting
 * follows only when the callback reports success.
 */
#include "Preferences/GeneralViewModel.h"

#include "Util/Log.h"
#include "Util/PreferKey.h"

GeneralViewModel::GeneralViewModel(UserDefaults& defaults, std::function<bool(bool enabled)> launchAtLogin)
    : defaults_(defaults), launchAtLogin_(std::move(launchAtLogin)) {}

void GeneralViewModel::toggleAutoLaunch() {
    autoLaunchButtonEnabled.accept(false);
    // The target comes from the stored value, not from the check box, so after a failed attempt
    // the next call asks for the same state again.
    const bool enabled = !defaults_.object(rawValue(PreferKey::launchAtLogin)).toBool();
    logInfo(QStringLiteral("Will set autoLaunch to: ") + (enabled ? QStringLiteral("true") : QStringLiteral("false")));
    if (launchAtLogin_(enabled)) {
        logInfo(QStringLiteral("Set launch at login result: true"));
        if (!defaults_.set(rawValue(PreferKey::launchAtLogin), enabled)) {
            logError(QStringLiteral("The launch-at-login choice could not be saved."));
        }
    } else {
        logError(QStringLiteral("Failed to set launch at login."));
    }
    autoLaunchButtonEnabled.accept(true);
}
