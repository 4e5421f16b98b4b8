#include "Service/VxApp.h"

#include "Service/NetworkMonitor.h"
#include "Util/Logger.h"

VxApp& VxApp::shared() {
    static VxApp* app = new VxApp();  // lives for the whole process, never released
    return *app;
}

VxApp::VxApp() {
    setupLogger();
    AppAppearance::shared().followDesktop();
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
