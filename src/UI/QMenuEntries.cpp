/*
 * Copies a menu's actions into plain entries, going down into submenus. Text and states are a
 * snapshot taken at the call; activate alone reaches back to the live action.
 */
#include "UI/QMenuEntries.h"

#include <QActionGroup>
#include <QPointer>
#include <memory>

namespace {

MenuEntry::Toggle toggleOf(const QAction& action) {
    if (!action.isCheckable()) return MenuEntry::Toggle::none;
    const QActionGroup* group = action.actionGroup();
    // A group whose policy is None lets several actions be checked at once, so they count as
    // checkmarks.
    return group && group->exclusionPolicy() != QActionGroup::ExclusionPolicy::None ? MenuEntry::Toggle::radio
                                                                                    : MenuEntry::Toggle::checkmark;
}

MenuEntries entriesOf(const QMenu& menu, const std::shared_ptr<QMenu>& keeper) {
    MenuEntries entries;
    for (QAction* action : menu.actions()) {
        MenuEntry entry;
        entry.separator = action->isSeparator();
        entry.text = action->text();
        entry.enabled = action->isEnabled();
        entry.visible = action->isVisible();
        entry.toggle = toggleOf(*action);
        entry.checked = action->isChecked();
        entry.shortcut = action->shortcut();
        if (const QMenu* submenu = action->menu()) {
            entry.hasSubmenu = true;
            entry.submenu = entriesOf(*submenu, keeper);
        } else if (!entry.separator) {
            // The shared keeper holds the root menu while the closure exists; the QPointer turns
            // the choice into a no-op if the action itself was deleted earlier.
            entry.activate = [keeper, action = QPointer<QAction>(action)] {
                if (action) action->trigger();
            };
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

MenuEntries entriesOfMenu(QMenu* menu) {
    // Later, as an entry's action may be what lets the last hold go.
    const std::shared_ptr<QMenu> keeper(menu, [](QMenu* held) { held->deleteLater(); });
    // With no entry to activate, the last hold ends on return and deletion is scheduled then.
    return entriesOf(*menu, keeper);
}
