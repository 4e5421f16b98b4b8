#pragma once
// How a menu entry reads on the menu interface: its property map with the
// protocol's defaults left out, its label and its shortcut.
#include <QKeySequence>
#include <QString>
#include <QVariantMap>

#include "Platform/DBusMenuTypes.h"
#include "Platform/MenuEntry.h"
#include "Platform/PanelLabels.h"

// The shortcut's keys are named as the panel's menus read them.
QVariantMap dbusMenuProperties(const MenuEntry& entry, PanelKeyNames names);

// Qt's access-key marks ("&x", "&&") in the protocol's ("_x", "__"); a literal "_" is doubled.
QString dbusMenuLabel(const QString& text);

// Per key press its modifiers ("Control", "Alt", "Shift", "Super") and the key by the
// name the panel's menus read: the one name both kinds read where there is one
// ("plus", "Q", "F1"), else theirs. Empty when a key has no name (a lone modifier,
// an unknown key).
dbusmenu::Shortcut dbusMenuShortcut(const QKeySequence& keys, PanelKeyNames names);
