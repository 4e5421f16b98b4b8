#pragma once
// The stored part of a plugin's mini-window item: which plugin has an item and
// where it stands in the list. What the item shows is kept in memory only.
#include <optional>

#include "DataModel/DBTable.h"

struct WMiniWin : DBTable<WMiniWin> {
    std::optional<qint64> miniID;
    std::optional<qint64> pluginID;  // the owning WPlugin's dbID
    qint64 miniIndex = -1;           // position in the list; -1 until one is chosen

    static const DBColumnList<WMiniWin>& columns();
};
