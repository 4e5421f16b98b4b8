#pragma once
// The order in which the preference panes list plugins: by name without regard to
// letter case, a pane's first group (the Plugins pane: enabled plugins) before the
// rest. Both steps are stable, so plugins whose names differ only in case keep the
// order they were published in.
#include <QList>
#include <QString>
#include <functional>

#include "DataModel/WPlugin.h"

// Compares lower-cased, canonically composed names by code point, without locale rules.
bool pluginNameLess(const QString& left, const QString& right);

// By name, the plugins for which `firstGroup` holds before the others.
QList<WPlugin> pluginsGroupedByName(QList<WPlugin> plugins, const std::function<bool(const WPlugin&)>& firstGroup);
// The enabled ones, order kept.
QList<WPlugin> enabledOnly(const QList<WPlugin>& plugins);
// By name only.
QList<WPlugin> pluginsByName(QList<WPlugin> plugins);
// By name, enabled plugins first.
QList<WPlugin> pluginsInListOrder(QList<WPlugin> plugins);
