/*
 * Converts typed payloads to user-info maps and back. Each post() fills a map under the key
 * constants of the header and hands it to the notification center; each from() reads the same keys
 * through small helpers that check presence and, mostly, type. No from() looks at the
 * notification's name, and several payloads share keys, so an observer has to choose the payload
 * type by the name it observes. A key changed in a post() must change in the matching from() as
 * well.
 */
#include "Util/VxAppNotifications.h"

#include <algorithm>

#include "Util/NotificationCenter.h"

namespace VxAppNotification {
namespace {

std::optional<QString> text(const QVariantMap& userInfo, const QString& key) {
    const QVariant value = userInfo.value(key);
    // A missing key gives an invalid QVariant, which fails this test too. Numbers are refused
    // rather than converted, as toString() alone would do.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<bool> flag(const QVariantMap& userInfo, const QString& key) {
    const QVariant value = userInfo.value(key);
    // Checked by type because toBool() would also accept numbers and texts: 1 or "true" gives
    // nothing here.
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

// Present, whatever it holds, read as text.
std::optional<QString> anyText(const QVariantMap& userInfo, const QString& key) {
    // Tells a missing key from a value that merely has no text form: the first gives nothing, the
    // second an empty text. The number 7 gives "7".
    if (!userInfo.contains(key)) return std::nullopt;
    return userInfo.value(key).toString();
}

std::optional<QStringList> texts(const QVariantMap& userInfo, const QString& key) {
    const QVariant value = userInfo.value(key);
    // The form post() sends; a generic list is accepted below when its items are all texts.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList items = value.toList();
    // One item of another type refuses the whole list, since toStringList() would turn a number
    // into text unnoticed. An empty list passes and gives no texts.
    if (!std::all_of(items.cbegin(), items.cend(),
                     [](const QVariant& item) { return item.typeId() == QMetaType::QString; })) {
        return std::nullopt;
    }
    return value.toStringList();
}

}  // namespace

void PluginReload::post(NotificationCenter& center) const {
    center.post(pluginReload, {{pluginReloadKeyIdentifier, identifiers}});
}

std::optional<PluginReload> PluginReload::from(const Notification& notification) {
    const auto identifiers = texts(notification.userInfo, pluginReloadKeyIdentifier);
    // Only a missing or mistyped list gives nothing; an empty one still yields a payload, with no
    // identifiers.
    if (!identifiers) return std::nullopt;
    return PluginReload{*identifiers};
}

void PluginSettingsEndEditing::post(NotificationCenter& center) const {
    // The key is left out when false, so an observer sees either true or no key at all.
    center.post(pluginSettingsRowEndEditing, showHud ? QVariantMap{{pluginSettingsRowShowHud, true}} : QVariantMap{});
}

PluginSettingsEndEditing PluginSettingsEndEditing::from(const Notification& notification) {
    // Not optional, unlike the other payloads: a missing key or one that is no Bool reads as
    // false, so an empty map is a valid notification.
    return {flag(notification.userInfo, pluginSettingsRowShowHud).value_or(false)};
}

void MenuBarClicked::post(NotificationCenter& center) const {
    center.post(menuBarClicked, {{menuBarPluginID, pluginID}, {menuBarUniqueID, uniqueID}});
}

std::optional<MenuBarClicked> MenuBarClicked::from(const Notification& notification) {
    const auto pluginID = text(notification.userInfo, menuBarPluginID);
    const auto uniqueID = text(notification.userInfo, menuBarUniqueID);
    // Both texts must be there, but either may be empty.
    if (!pluginID || !uniqueID) return std::nullopt;
    // The fields are filled by position and are both QStrings, so reordering them in the struct
    // would swap them without a compile error. This holds for the payloads below as well.
    return MenuBarClicked{*pluginID, *uniqueID};
}

void MiniWinClicked::post(NotificationCenter& center) const {
    center.post(miniWinClicked, {{miniWinKeyPluginID, pluginID}, {miniWinKeyUniqueID, uniqueID}});
}

// A "miniWinSwitchChanged" map carries these two keys as well and would be read as a click.
std::optional<MiniWinClicked> MiniWinClicked::from(const Notification& notification) {
    const auto pluginID = text(notification.userInfo, miniWinKeyPluginID);
    const auto uniqueID = text(notification.userInfo, miniWinKeyUniqueID);
    if (!pluginID || !uniqueID) return std::nullopt;
    return MiniWinClicked{*pluginID, *uniqueID};
}

void MiniWinSwitchChanged::post(NotificationCenter& center) const {
    center.post(miniWinSwitchChanged,
                {{miniWinKeyPluginID, pluginID}, {miniWinKeyUniqueID, uniqueID}, {miniWinKeySwitchIsOn, isOn}});
}

std::optional<MiniWinSwitchChanged> MiniWinSwitchChanged::from(const Notification& notification) {
    const auto pluginID = text(notification.userInfo, miniWinKeyPluginID);
    const auto uniqueID = text(notification.userInfo, miniWinKeyUniqueID);
    const auto isOn = flag(notification.userInfo, miniWinKeySwitchIsOn);
    // `!isOn` asks whether the state is missing, not whether the switch is off: a switch turned
    // off holds false and passes.
    if (!pluginID || !uniqueID || !isOn) return std::nullopt;
    return MiniWinSwitchChanged{*pluginID, *uniqueID, *isOn};
}

void PopoverClicked::post(NotificationCenter& center) const {
    // The plugin goes under the key that the popover switch and visibility payloads use too; the
    // cell's id has a key of its own.
    center.post(popoverClicked, {{popoverClickedPluginID, pluginID}, {popoverCellUniqueID, cellUniqueID}});
}

std::optional<PopoverClicked> PopoverClicked::from(const Notification& notification) {
    const auto pluginID = text(notification.userInfo, popoverClickedPluginID);
    const auto cellUniqueID = text(notification.userInfo, popoverCellUniqueID);
    if (!pluginID || !cellUniqueID) return std::nullopt;
    return PopoverClicked{*pluginID, *cellUniqueID};
}

void PopoverSwitchChanged::post(NotificationCenter& center) const {
    center.post(popoverSwitchChanged,
                {{popoverClickedPluginID, pluginID}, {popoverACUniqueID, acUniqueID}, {popoverSwitchIsOn, isOn}});
}

std::optional<PopoverSwitchChanged> PopoverSwitchChanged::from(const Notification& notification) {
    const auto pluginID = text(notification.userInfo, popoverClickedPluginID);
    const auto acUniqueID = text(notification.userInfo, popoverACUniqueID);
    const auto isOn = flag(notification.userInfo, popoverSwitchIsOn);
    // As with the mini window's switch, only a missing state is refused, not an "off" one.
    if (!pluginID || !acUniqueID || !isOn) return std::nullopt;
    return PopoverSwitchChanged{*pluginID, *acUniqueID, *isOn};
}

void PopoverVisibility::post(NotificationCenter& center, const QString& name) const {
    // One payload serves several notifications, so the caller passes the name. The map does not
    // repeat it, and an observer tells showing from closing by the notification's name alone.
    center.post(name, {{popoverClickedPluginID, pluginID}});
}

std::optional<PopoverVisibility> PopoverVisibility::from(const Notification& notification) {
    // Every popover payload carries this key, so a click or a switch change would be read here as
    // well.
    const auto pluginID = text(notification.userInfo, popoverClickedPluginID);
    if (!pluginID) return std::nullopt;
    return PopoverVisibility{*pluginID};
}

void TavoLifecycle::post(NotificationCenter& center, const QString& name) const {
    center.post(name, {{tavoKeyPluginID, pluginID}});
}

std::optional<TavoLifecycle> TavoLifecycle::from(const Notification& notification) {
    // Read leniently, so a plugin ID posted as a number still arrives as text; only an absent key
    // gives nothing.
    const auto pluginID = anyText(notification.userInfo, tavoKeyPluginID);
    if (!pluginID) return std::nullopt;
    return TavoLifecycle{*pluginID};
}

void TavoOnQuery::post(NotificationCenter& center) const {
    center.post(tavoOnQuery, {{tavoKeyPluginID, pluginID}, {tavoKeyQuery, query}, {tavoKeyKeyword, keyword}});
}

std::optional<TavoOnQuery> TavoOnQuery::from(const Notification& notification) {
    const auto pluginID = anyText(notification.userInfo, tavoKeyPluginID);
    const auto query = anyText(notification.userInfo, tavoKeyQuery);
    const auto keyword = anyText(notification.userInfo, tavoKeyKeyword);
    // An empty query or keyword is accepted as long as its key is present.
    if (!pluginID || !query || !keyword) return std::nullopt;
    return TavoOnQuery{*pluginID, *query, *keyword};
}

void TavoHandlerOutput::post(NotificationCenter& center) const {
    // The first use of the constant is the name, the second the key. `text` is the struct's member
    // here, which hides the helper function of that name.
    center.post(tavoHandlerOutput, {{tavoHandlerOutput, text}});
}

void NetChange::post(NotificationCenter& center) const {
    center.post(netChange, {{netChangeKeyNetworkType, networkType}});
}

std::optional<NetChange> NetChange::from(const Notification& notification) {
    const auto networkType = text(notification.userInfo, netChangeKeyNetworkType);
    // Any text passes; it is not compared with the known network types.
    if (!networkType) return std::nullopt;
    return NetChange{*networkType};
}

}  // namespace VxAppNotification
