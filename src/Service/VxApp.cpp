/*
 * Constructs the application object and guards the launch's plugin list with a mutex, handing out
 * copies.
 */
#include "Service/VxApp.h"

#include "Service/NetworkMonitor.h"
#include "Util/Logger.h"

// Members initialise in declaration order, so isDarkMode is bound before the parameter is moved
// into dependencies_.
VxApp::VxApp(Dependencies dependencies)
    : isDarkMode(dependencies.appearance.isDarkMode), dependencies_(std::move(dependencies)) {
    setupLogger(dependencies_.defaults());
    dependencies_.appearance.followDesktop();
}

QString VxApp::trueOrFalse(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QStringList VxApp::upgradedAtLaunchPluginList() const {
    std::lock_guard lock(mutex_);
    return upgradedAtLaunchPluginList_;
}

void VxApp::setUpgradedAtLaunchPluginList(const QStringList& identifiers) {
    std::lock_guard lock(mutex_);
    upgradedAtLaunchPluginList_ = identifiers;
}
