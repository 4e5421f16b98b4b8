#pragma once
// The menus the status items open, built afresh at every opening so that they
// show the current hot key, plugin row and update state.
#include <QMenu>

#include "MenuBar/MenuServices.h"

// The application menu for the application's own item; for a plugin, its
// per-plugin entries and the show/hide entry, in a menu named "menubarItem".
QMenu* dropDownMenu(const MenuServices& services, const QString& identifier);
