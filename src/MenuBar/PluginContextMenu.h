#pragma once
// The one per-plugin menu, shown by a plugin's status item, its popover, its
// mini-window row and its rows in the preferences. The caller names the
// optional commands it wants; the order of the entries is fixed here.
#include <QAction>
#include <QList>
#include <QMenu>
#include <functional>

#include "MenuBar/MenuServices.h"

enum class OptionalMenuItem { settings, refresh, category, remove, removeFromMenubar, disable };
using OptionalMenuItems = QList<OptionalMenuItem>;

// Entries for the plugin, owned by `menu` (which the caller adds them to). Usage
// events name the menu by its object name ("Unknown" when it has none). An
// unknown plugin gets no header and an empty category submenu; its other entries
// act on the identifier as given. Titles, the category mark and the update entry
// reflect the plugin at the time of the call.
QList<QAction*> generalPluginContextMenuItems(const MenuServices& services, const QString& identifier,
                                              const OptionalMenuItems& optional, QMenu* menu);

// Makes a plugin's entries as generalPluginContextMenuItems does; handed to the
// surfaces that show them.
using PluginMenuEntries =
    std::function<QList<QAction*>(const QString& identifier, const OptionalMenuItems& optional, QMenu* menu)>;

// The header's title: the name (cut to 25 characters and "…" from 26 on), a space and the version.
QString pluginMenuHeaderTitle(const QString& name, const QString& version);
