// Application commands about all plugins.
#include <QCoreApplication>

#include "Plugin/JSEngine/ScriptResult.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

// Passes plugin commands to PluginService and adds the toasts, log lines and usage events around
// them. A reload ignores the delivered values and acts on completion; an error is logged instead,
// with no toast and no timer reset.
void VxApp::reloadAllPlugin() {
    disposeBag_.add(dependencies_.plugins().reloadAllPluginsAndRun().subscribe(
        [](const bool&) {}, [](const VxError& error) { logError(QStringLiteral("Error: ") + describeError(error)); },
        [this] {
            logInfo(QStringLiteral("Reloaded."));
            shell().showToast(qtTrId("Toast-AllPluginsReloaded"));
            dependencies_.plugins().resetUpdateTimer();
        }));
}

void VxApp::checkPluginUpdates() {
    shell().showToast(qtTrId("Plugin-UpdateAll-Checking"));
    trackEvent(VxEvent::checkAllPluginUpdate);
    PluginService& plugins = dependencies_.plugins();
    // The result goes straight back to the service, which presents it.
    plugins.checkAllPluginsUpdates().subscribe(
        [&plugins](const UpdateRunResult& found) { plugins.showCheckAllResult(found); });
}

void VxApp::toggleEnabled(const QVariant& representedObject, const QString& menuIdentifier) {
    // A menu item without a plugin identifier in text form is ignored, and no event is sent.
    if (representedObject.typeId() != QMetaType::QString) return;
    dependencies_.plugins().toggleEnabled(representedObject.toString());
    // An empty menu identifier is reported as "Unknown".
    const QString from = menuIdentifier.isEmpty() ? QStringLiteral("Unknown") : menuIdentifier;
    trackEvent(VxEvent::menuToggleEnabled, {{QStringLiteral("from"), from}});
}
