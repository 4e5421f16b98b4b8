#pragma once
// A menu of ours as entries for a panel that draws menus itself.
#include <QMenu>

#include "Platform/MenuEntry.h"

// The menu's entries, submenus included; choosing one triggers its action. Takes
// the menu: it lives as long as any of the entries' actions, then is deleted.
MenuEntries entriesOfMenu(QMenu* menu);
