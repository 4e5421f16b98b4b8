#pragma once
// The order in which the preference panes list plugins: by name without regard to
// letter case, enabled plugins first. Both steps are stable, so plugins whose names
// differ only in case keep the order they were published in.
#include <QList>
#include <QString>

#include "DataModel/WPlugin.h"

// Compares lower-cased, canonically composed names by code point, without locale rules.
bool pluginNameLess(const QString& left, const QString& right);

QList<WPlugin> pluginsInListOrder(QList<WPlugin> plugins);
