#pragma once
// Names of the in-process notifications the subsystems exchange, and their user-info keys.
#include <QString>

namespace VxAppNotification {
inline const QString pluginReload = QStringLiteral("pluginReload");
inline const QString popoverClicked = QStringLiteral("popoverClicked");
inline const QString popoverSwitchChanged = QStringLiteral("popoverSwitchChanged");
inline const QString popoverWillShow = QStringLiteral("popoverWillShow");
inline const QString popoverShow = QStringLiteral("popoverShow");
inline const QString popoverWillClose = QStringLiteral("popoverWillClose");
inline const QString popoverClose = QStringLiteral("popoverClose");
inline const QString miniWinClicked = QStringLiteral("miniWinClicked");
inline const QString miniWinSwitchChanged = QStringLiteral("miniWinSwitchChanged");
inline const QString miniWinListChanged = QStringLiteral("miniWinListChanged");
inline const QString menuBarClicked = QStringLiteral("menuBarClicked");
inline const QString tavoOnLoad = QStringLiteral("tavoOnLoad");
inline const QString tavoOnUnload = QStringLiteral("tavoOnUnload");
inline const QString tavoOnQuery = QStringLiteral("tavoOnQuery");
inline const QString netChange = QStringLiteral("netChange");
inline const QString pluginSettingsRowChanged = QStringLiteral("pluginSettingsRow.changed");
inline const QString pluginSettingsRowEndEditing = QStringLiteral("pluginSettingsRow.endEditing");

// "netChange": the case name of the new network type.
inline const QString netChangeKeyNetworkType = QStringLiteral("netChangeKeyNetworkType");
}  // namespace VxAppNotification
