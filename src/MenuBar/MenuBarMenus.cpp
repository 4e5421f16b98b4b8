#include "MenuBar/MenuBarMenus.h"

#include "MenuBar/MainMenuItems.h"
#include "MenuBar/PluginContextMenu.h"
#include "Service/MenuBarService.h"

QMenu* dropDownMenu(const QString& identifier) {
    auto* menu = new QMenu();
    if (identifier == QLatin1String(MenuBarService::kPlaceholderIdentifier)) {
        menu->addActions(mainMenuItems(menu));
        return menu;
    }
    // The per-plugin entries report the menu's name as where they were chosen.
    menu->setObjectName(QStringLiteral("menubarItem"));
    menu->addActions(generalPluginContextMenuItems(identifier,
                                                   {OptionalMenuItem::settings, OptionalMenuItem::refresh,
                                                    OptionalMenuItem::removeFromMenubar, OptionalMenuItem::disable},
                                                   menu));
    menu->addSeparator();
    menu->addAction(toggleMenuItem(menu, [] { MenuBarService::shared().menuToggle(); }));
    return menu;
}
