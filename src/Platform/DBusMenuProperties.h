#pragma once
// How a menu entry reads on the menu interface: its property map with the
// protocol's defaults left out, its label and its shortcut.
#include <QKeySequence>
#include <QString>
#include <QVariantMap>

#include "Platform/DBusMenuTypes.h"
#include "Platform/MenuEntry.h"

QVariantMap dbusMenuProperties(const MenuEntry& entry);

// Qt's access-key marks ("&x", "&&") in the protocol's ("_x", "__"); a literal "_" is doubled.
QString dbusMenuLabel(const QString& text);

// The keys by their X key names; empty when a key has none (a lone modifier, an unknown key).
dbusmenu::Shortcut dbusMenuShortcut(const QKeySequence& keys);
