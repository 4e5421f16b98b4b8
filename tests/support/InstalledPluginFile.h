#pragma once
// A plugin-supplied path resolved the way the application resolves it: inside
// the installed plugin's folder, through the plugin service of the test's database.
#include <QString>
#include <optional>

#include "Service/PluginService.h"

inline std::optional<QString> installedPluginFile(const QString& path, const QString& identifier) {
    return PluginService::shared().sandboxed(path, identifier);
}
