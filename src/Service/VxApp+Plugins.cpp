// Application commands about all plugins.
#include <QCoreApplication>

#include "Plugin/JSEngine/ScriptResult.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Util/Log.h"

void VxApp::reloadAllPlugin() {
    disposeBag_.add(PluginService::shared().reloadAllPluginsAndRun().subscribe(
        [](const bool&) {},
        [](const VxError& error) { logError(QStringLiteral("Error: ") + describeError(error)); },
        [this] {
            logInfo(QStringLiteral("Reloaded."));
            shell().showToast(qtTrId("Toast-AllPluginsReloaded"));
            PluginService::shared().resetUpdateTimer();
        }));
}
