#pragma once
// A plugin's Dock tile content. The table exists but the Dock service keeps
// its content in memory.
#include <QString>
#include <optional>

#include "DataModel/DBTable.h"

struct WDock : DBTable<WDock> {
    std::optional<qint64> dockID;
    std::optional<qint64> pluginID;  // the owning WPlugin's dbID
    QString title;
    QString detail;

    static const DBColumnList<WDock>& columns();
};
