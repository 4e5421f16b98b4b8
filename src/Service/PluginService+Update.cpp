// Updating one plugin from its update manifest.
#include "Service/PluginService.h"
#include "Util/Log.h"

// Update checks do not exist yet: the request is only recorded.
void PluginService::updatePlugin(const QString& identifier) {
    if (!plugin(identifier)) {
        logError(QStringLiteral("No plugin found for ") + identifier);
        return;
    }
    logInfo(QStringLiteral("Plugin updates are not available yet; asked for: ") + identifier);
}
