#pragma once
// The application menu's Debug entry: the plugin console and the application's folders.
#include <QAction>

#include "MenuBar/MenuServices.h"

// "Debug-Title" with its submenu, owned by `parent`: the open console's own items
// first, then show console (Ctrl+Alt+J), a separator, and the logs and plugins folders.
QAction* debugMenuItem(const MenuServices& services, QObject* parent);
