// Setting defaults registered at every launch, the first-run login launch and
// the preferences' return to the defaults.
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/Logger.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"
#include "Util/UserDefaults.h"

void VxApp::setupUserDefaults() {
    logInfo(QStringLiteral("setupUserDefaults"));
    UserDefaults& defaults = dependencies_.defaults();
    const std::pair<PreferKey, QVariant> registrations[] = {
        {PreferKey::pinMini, false},
        {PreferKey::showMenuBar, true},
        {PreferKey::toggleApp, 3},
        {PreferKey::togglePasteHistory, 1},
        {PreferKey::dockPluginID, QString::fromLatin1(kNoDockPluginID)},
        {PreferKey::showTavoIconMenuBar, true},
        {PreferKey::autoInstallPreloadedPluginsAtLaunch, true},
        {PreferKey::forceEngOnSearch, false},
    };
    for (const auto& [key, value] : registrations) defaults.registerDefaults({{rawValue(key), value}});
    // Settings such as the release stage and the search engine are set by editing the file.
    defaults.followOutsideEdits();
    switchLaunchAtLoginOnUntilChosen();
}

void VxApp::switchLaunchAtLoginOnUntilChosen() {
    // Until the user's choice is stored, every launch tries to switch launching at login on.
    if (preferValue(dependencies_.defaults(), PreferKey::launchAtLogin).isValid()) return;
    if (launchAtLogin(true)) {
        logInfo(QStringLiteral("Auto set launch at login."));
        // Unsaved, the choice is made again at the next launch.
        if (!setPrefer(dependencies_.defaults(), PreferKey::launchAtLogin, true))
            logError(QStringLiteral("The launch-at-login choice could not be saved."));
    } else {
        logError(QStringLiteral("Failed to set launch at login by default."));
        trackEvent(VxEvent::failedToSetLaunchAtLogin);
        dependencies_.defaults().registerDefaults({{rawValue(PreferKey::launchAtLogin), false}});
    }
}

void VxApp::restoreDefaults() {
    // The Dock plugin and the application's own status item are the user's layout, not settings.
    QList<PreferKey> keys;
    for (const auto& [key, name] : EnumCases<PreferKey>::table) {
        if (key != PreferKey::dockPluginID && key != PreferKey::showTavoIconMenuBar) keys << key;
    }
    if (!removePrefers(dependencies_.defaults(), keys))
        logError(QStringLiteral("Failed to restore the default settings."));
    // A launch would apply what the defaults say; the restore does so at once.
    dependencies_.defaults().registerDefaults({{rawValue(PreferKey::launchAtLogin), QVariant()}});
    switchLaunchAtLoginOnUntilChosen();
    applyLogLevel(storedLogLevel(dependencies_.defaults()));
}
