#pragma once
// The optional entries of a plugin's menu, asked for by the menu's owner in
// the order they should appear.
#include <QList>

enum class OptionalMenuItem { settings, refresh, category, remove, removeFromMenubar, disable };

using OptionalMenuItems = QList<OptionalMenuItem>;
