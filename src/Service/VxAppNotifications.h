#pragma once
// Names of the in-process notifications the subsystems exchange, and their user-info keys.
#include <QString>

namespace VxAppNotification {
// Posted by the plugin service when plugins were reloaded; key: list of plugin identifiers.
inline const QString pluginReload = QStringLiteral("pluginReload");
inline const QString pluginReloadKeyIdentifier = QStringLiteral("pluginReloadKeyIdentifier");
inline const QString popoverClicked = QStringLiteral("popoverClicked");
inline const QString popoverSwitchChanged = QStringLiteral("popoverSwitchChanged");
inline const QString popoverWillShow = QStringLiteral("popoverWillShow");
inline const QString popoverShow = QStringLiteral("popoverShow");
inline const QString popoverWillClose = QStringLiteral("popoverWillClose");
inline const QString popoverClose = QStringLiteral("popoverClose");
inline const QString miniWinClicked = QStringLiteral("miniWinClicked");
inline const QString miniWinSwitchChanged = QStringLiteral("miniWinSwitchChanged");
// "miniWinClicked" and "miniWinSwitchChanged": the plugin and its item's unique id (texts);
// the switch's new state (Bool) for a switch change.
inline const QString miniWinKeyPluginID = QStringLiteral("miniWinPluginID");
inline const QString miniWinKeyUniqueID = QStringLiteral("miniWinUniqueID");
inline const QString miniWinKeySwitchIsOn = QStringLiteral("miniWinSwitchIsOn");
inline const QString miniWinListChanged = QStringLiteral("miniWinListChanged");
inline const QString menuBarClicked = QStringLiteral("menuBarClicked");
// "menuBarClicked": the plugin whose item was clicked and the unique id its script gave the item.
inline const QString menuBarPluginID = QStringLiteral("menuBarPluginID");
inline const QString menuBarUniqueID = QStringLiteral("menuBarUniqueID");
// A plugin's lifecycle, turned into the script events "load", "unload" and "query".
inline const QString tavoOnLoad = QStringLiteral("tavoOnLoad");
inline const QString tavoOnUnload = QStringLiteral("tavoOnUnload");
inline const QString tavoOnQuery = QStringLiteral("tavoOnQuery");
inline const QString tavoKeyPluginID = QStringLiteral("tavoKeyPluginID");
inline const QString tavoKeyQuery = QStringLiteral("tavoKeyQuery");
inline const QString tavoKeyKeyword = QStringLiteral("tavoKeyKeyword");
// What a plugin hands back with `tavo.returnString`.
inline const QString tavoHandlerOutput = QStringLiteral("Config.TavoHandler.Output");
inline const QString netChange = QStringLiteral("netChange");
inline const QString pluginSettingsRowChanged = QStringLiteral("pluginSettingsRow.changed");
inline const QString pluginSettingsRowEndEditing = QStringLiteral("pluginSettingsRow.endEditing");

// The popover notifications name the plugin; a click names the row, a switch
// change the accessory and its new state (a bool).
inline const QString popoverClickedPluginID = QStringLiteral("popoverClickedPluginID");
inline const QString popoverCellUniqueID = QStringLiteral("popoverCellUniqueID");
inline const QString popoverACUniqueID = QStringLiteral("popoverACUniqueID");
inline const QString popoverSwitchIsOn = QStringLiteral("popoverSwitchIsOn");

// "netChange": the case name of the new network type.
inline const QString netChangeKeyNetworkType = QStringLiteral("netChangeKeyNetworkType");
}  // namespace VxAppNotification
