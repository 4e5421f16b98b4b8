#pragma once
// Names and user-info keys of the in-process notifications around script engines.
#include <QString>

namespace ScriptNotifications {

// Posted by the plugin service when plugins were reloaded; key: list of plugin identifiers.
inline const QString pluginReload = QStringLiteral("pluginReload");
inline const QString pluginReloadKeyIdentifier = QStringLiteral("pluginReloadKeyIdentifier");

// A plugin's lifecycle, turned into the script events "load", "unload" and "query".
inline const QString tavoOnLoad = QStringLiteral("tavoOnLoad");
inline const QString tavoOnUnload = QStringLiteral("tavoOnUnload");
inline const QString tavoOnQuery = QStringLiteral("tavoOnQuery");
inline const QString tavoKeyPluginID = QStringLiteral("tavoKeyPluginID");
inline const QString tavoKeyQuery = QStringLiteral("tavoKeyQuery");
inline const QString tavoKeyKeyword = QStringLiteral("tavoKeyKeyword");

// What a plugin hands back with `tavo.returnString`.
inline const QString tavoHandlerOutput = QStringLiteral("Config.TavoHandler.Output");

}  // namespace ScriptNotifications
