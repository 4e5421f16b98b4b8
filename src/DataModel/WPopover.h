#pragma once
// A plugin's popover content. The table exists but the popover service keeps
// its content in memory.
#include <QString>
#include <optional>

#include "DataModel/DBTable.h"

struct WPopover : DBTable<WPopover> {
    std::optional<qint64> popoverID;
    QString jsID;
    std::optional<qint64> pluginID;  // the owning WPlugin's dbID
    std::optional<QString> type;
    std::optional<QString> json;
    double lastUpdatedTime = 0;

    static const DBColumnList<WPopover>& columns();
};
