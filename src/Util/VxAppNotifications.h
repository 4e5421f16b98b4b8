#pragma once
// Names of the in-process notifications the subsystems exchange, their user-info
// keys, and beside them the typed payloads. A payload's `post()` sends the
// notification with its keys (synchronously, on the calling thread); `from()`
// reads one back and gives nothing when a key is missing or holds another type,
// so a malformed post is ignored in one place rather than in every observer.
#include <QString>
#include <QStringList>
#include <optional>

class NotificationCenter;
struct Notification;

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
// "pluginSettingsRow.endEditing": true (a Bool) when the edit ended in a text field.
inline const QString pluginSettingsRowShowHud = QStringLiteral("showHud");

// The popover notifications name the plugin; a click names the row, a switch
// change the accessory and its new state (a bool).
inline const QString popoverClickedPluginID = QStringLiteral("popoverClickedPluginID");
inline const QString popoverCellUniqueID = QStringLiteral("popoverCellUniqueID");
inline const QString popoverACUniqueID = QStringLiteral("popoverACUniqueID");
inline const QString popoverSwitchIsOn = QStringLiteral("popoverSwitchIsOn");

// "netChange": the case name of the new network type.
inline const QString netChangeKeyNetworkType = QStringLiteral("netChangeKeyNetworkType");

// "pluginReload". The identifiers may arrive as a text list or a list of texts.
struct PluginReload {
    QStringList identifiers;

    void post(NotificationCenter& center) const;
    static std::optional<PluginReload> from(const Notification& notification);
};

// "menuBarClicked" naming a plugin. The mini window also posts the name bare,
// to close a row's popover; `from()` gives nothing for that one.
// "pluginSettingsRow.endEditing". A text field ends its edit with `showHud`; a
// pop-up or check box with none, which reads back as false.
struct PluginSettingsEndEditing {
    bool showHud = false;

    void post(NotificationCenter& center) const;
    static PluginSettingsEndEditing from(const Notification& notification);
};

struct MenuBarClicked {
    QString pluginID;
    QString uniqueID;

    void post(NotificationCenter& center) const;
    static std::optional<MenuBarClicked> from(const Notification& notification);
};

// "miniWinClicked".
struct MiniWinClicked {
    QString pluginID;
    QString uniqueID;

    void post(NotificationCenter& center) const;
    static std::optional<MiniWinClicked> from(const Notification& notification);
};

// "miniWinSwitchChanged".
struct MiniWinSwitchChanged {
    QString pluginID;
    QString uniqueID;
    bool isOn = false;

    void post(NotificationCenter& center) const;
    static std::optional<MiniWinSwitchChanged> from(const Notification& notification);
};

// "popoverClicked": a row of the plugin's popover.
struct PopoverClicked {
    QString pluginID;
    QString cellUniqueID;

    void post(NotificationCenter& center) const;
    static std::optional<PopoverClicked> from(const Notification& notification);
};

// "popoverSwitchChanged": an accessory switch of a row.
struct PopoverSwitchChanged {
    QString pluginID;
    QString acUniqueID;
    bool isOn = false;

    void post(NotificationCenter& center) const;
    static std::optional<PopoverSwitchChanged> from(const Notification& notification);
};

// "popoverWillShow", "popoverShow", "popoverWillClose" and "popoverClose": only the plugin.
struct PopoverVisibility {
    QString pluginID;

    void post(NotificationCenter& center, const QString& name) const;
    static std::optional<PopoverVisibility> from(const Notification& notification);
};

// "tavoOnLoad" and "tavoOnUnload". The plugin key is read as text whatever it holds.
struct TavoLifecycle {
    QString pluginID;

    void post(NotificationCenter& center, const QString& name) const;
    static std::optional<TavoLifecycle> from(const Notification& notification);
};

// "tavoOnQuery": what was typed and the keyword that chose the plugin.
struct TavoOnQuery {
    QString pluginID;
    QString query;
    QString keyword;

    void post(NotificationCenter& center) const;
    static std::optional<TavoOnQuery> from(const Notification& notification);
};

// "Config.TavoHandler.Output": the text is stored under the notification's own name.
struct TavoHandlerOutput {
    QString text;

    void post(NotificationCenter& center) const;
};

// "netChange": the new type's case name ("wifi"...).
struct NetChange {
    QString networkType;

    void post(NotificationCenter& center) const;
    static std::optional<NetChange> from(const Notification& notification);
};
}  // namespace VxAppNotification
