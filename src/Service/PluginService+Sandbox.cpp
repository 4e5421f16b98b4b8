// Plugin-supplied paths confined to the plugin's own folder.
#include "Plugin/PluginSandbox.h"
#include "Service/PluginService.h"
#include "Util/Log.h"

std::optional<QString> PluginService::sandboxed(const QString& path, const QString& identifier) const {
    const auto installed = plugin(identifier);
    if (!installed) {
        logError(QStringLiteral("No plugin found for identifier: ") + identifier);
        return std::nullopt;
    }
    const QString& folder = installed->folder;
    if (folder.isEmpty()) {
        logError(QStringLiteral("Plugin folder is empty. (") + identifier + QLatin1Char(')'));
        return std::nullopt;
    }
    // A path that names the folder or something in it stands as it is; anything
    // else, absolute paths included, is taken relative to the folder.
    const bool insideByText = path == folder || path.startsWith(folder + QLatin1Char('/'));
    return PluginSandbox::resolve(insideByText ? path : folder + QLatin1Char('/') + path, folder);
}
