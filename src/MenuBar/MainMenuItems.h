#pragma once
// The application's own commands, as the menu of its status item shows them.
#include <QAction>
#include <QKeySequence>
#include <QList>
#include <optional>

#include "MenuBar/MenuServices.h"
#include "Service/HotKeyChoices.h"

// New entries on every call, owned by `parent`: show/hide, preferences, reload of
// all plugins, the plugin update check, the application update check, the Debug submenu, the Help submenu,
// about and quit, with separators.
QList<QAction*> mainMenuItems(const MenuServices& services, QObject* parent);

// The show/hide entry: `action` runs on trigger; the hot key is shown beside it while
// the services' hot-key service holds it (it only labels the entry; the hot key
// itself is registered elsewhere).
QAction* toggleMenuItem(const MenuServices& services, QObject* parent, std::function<void()> action);

// The plugin-update entry: it checks every plugin and tells the result. Its title
// counts the plugins for which an update is known.
QAction* pluginUpdatesMenuItem(const MenuServices& services, QObject* parent);
QString pluginUpdatesMenuTitle(qsizetype known);

// The text naming the show/hide hot key; empty for none.
QString toggleKeyLabel(std::optional<TavoAppHotKey> choice);
// The clipboard hot key as the desktop sees it; none for none.
QKeySequence pasteHistoryKeys(std::optional<PasteHistoryHotKey> choice);
