/*
 * Picks between two menus by identifier: the placeholder's gets the application entries, a
 * plugin's gets its own entries followed by the show/hide entry. Both come back without a parent,
 * so the receiver owns the menu, and its entries go with it.
 */
#include "MenuBar/MenuBarMenus.h"

#include "MenuBar/MainMenuItems.h"
#include "MenuBar/PluginContextMenu.h"
#include "Service/MenuBarService.h"

QMenu* dropDownMenu(const MenuServices& services, const QString& identifier) {
    auto* menu = new QMenu();
    if (identifier == QLatin1String(MenuBarService::kPlaceholderIdentifier)) {
        menu->addActions(mainMenuItems(services, menu));
        return menu;
    }
    // The per-plugin entries report the menu's name as where they were chosen.
    menu->setObjectName(QStringLiteral("menubarItem"));
    menu->addActions(generalPluginContextMenuItems(services, identifier,
                                                   {OptionalMenuItem::settings, OptionalMenuItem::refresh,
                                                    OptionalMenuItem::removeFromMenubar, OptionalMenuItem::disable},
                                                   menu));
    menu->addSeparator();
    // Binds to the service itself rather than to `services`, so the entry does not depend on that
    // struct still existing when chosen.
    menu->addAction(toggleMenuItem(services, menu, [&menuBar = services.menuBar] { menuBar.menuToggle(); }));
    return menu;
}
