// The launch's upgrade step and the installation of the preloaded plugins.
#include "Plugin/PreloadedPlugins.h"
#include "Service/UpgradeStep.h"
#include "Service/VxApp.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/PreferKey.h"
#include "Util/VxError.h"

// Runs the launch's upgrade step, which gets the plugin installation as a callback and so decides
// whether it happens. Completion is signalled after the step returns, and an empty callback is
// allowed.
void VxApp::upgradeIfNeeded(const std::function<void()>& completed) {
    UpgradeStep({dependencies_.appInfoStore, appBuildNumber(), [this] { installPreloadedPlugins(); }}).run();
    if (completed) completed();
}

void VxApp::installPreloadedPlugins() {
    logInfo(QStringLiteral("Will install preloaded plugins."));
    // setupUserDefaults registers true for this key, so a stored false is what switches the
    // installation off.
    if (!preferBool(dependencies_.defaults(), PreferKey::autoInstallPreloadedPluginsAtLaunch)) {
        logInfo(QStringLiteral(
            "value for .autoInstallPreloadedPluginsAtLaunch is false, won't install preloaded plugins."));
        return;
    }
    QString pluginsFolder;
    try {
        pluginsFolder = Path::plugins().string();
    } catch (const VxError& error) {
        logError(QStringLiteral("Can't install preloaded plugins: ") + error.message());
        return;
    }
    // Without a result the recorded list stays as it was.
    if (const auto installed = PreloadedPlugins::install({kPreloadedPluginsArchive, pluginsFolder}))
        setUpgradedAtLaunchPluginList(*installed);
}
