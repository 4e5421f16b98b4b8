#pragma once
// A plugin's popover content. The table exists but the popover service keeps
// its content in memory.
#include <QString>
#include <memory>
#include <optional>

#include "DataModel/DBTable.h"

struct WPlugin;

struct WPopover : DBTable<WPopover> {
    std::optional<qint64> popoverID;
    QString jsID;
    std::optional<qint64> pluginID;  // the owning WPlugin's dbID
    std::optional<QString> type;
    std::optional<QString> json;
    double lastUpdatedTime = 0;

    // The owning plugin's row in memory; not a column, so never stored or read back.
    std::shared_ptr<const WPlugin> plugin;

    static const DBColumnList<WPopover>& columns();
};
