// Minimal upgrade step until plugin management is built: records the build that
// ran last and reports a new installation or an upgrade. Installing the preloaded
// plugins belongs to plugin management.
#include "Service/VxApp.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

void VxApp::upgradeIfNeeded(const std::function<void()>& completed) {
    AppInfo info = appInfo();
    bool storedIsNumber = false;
    const int stored = info.version.toInt(&storedIsNumber);
    const int current = appBuildNumber().toInt();
    if (!loadAppInfo() || !storedIsNumber || stored == 0) {
        trackEvent(VxEvent::appBrandNewInstalled);
    } else if (current > stored) {
        trackEvent(VxEvent::appUpgraded);
    }
    info.version = appBuildNumber();
    setAppInfo(info);
    const bool saved = saveAppInfo();
    logInfo(QStringLiteral("Save app info result: ") + trueOrFalse(saved));
    completed();
}
