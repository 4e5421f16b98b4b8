#pragma once
// The application's own commands, as the menu of its status item shows them.
#include <QAction>
#include <QKeySequence>
#include <QList>
#include <optional>

#include "Service/HotKeyChoices.h"

// New entries on every call, owned by `parent`: show/hide, preferences, reload of
// all plugins, the application update check, the Help submenu, about and quit, with separators.
QList<QAction*> mainMenuItems(QObject* parent);

// The show/hide entry: `action` runs on trigger; the hot key is shown beside it while
// it is held (it only labels the entry; the hot key itself is registered elsewhere).
QAction* toggleMenuItem(QObject* parent, std::function<void()> action);

// The text naming the show/hide hot key; empty for none.
QString toggleKeyLabel(std::optional<TavoAppHotKey> choice);
// The clipboard hot key as the desktop sees it; none for none.
QKeySequence pasteHistoryKeys(std::optional<PasteHistoryHotKey> choice);
