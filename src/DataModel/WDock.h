#pragma once
// A plugin's Dock tile content. The table exists but the Dock service keeps
// its content in memory.
#include <QString>
#include <memory>
#include <optional>

#include "DataModel/DBTable.h"

struct WPlugin;

struct WDock : DBTable<WDock> {
    WDock() = default;
    // What a plugin's script sent: both ids stay absent.
    WDock(QString title, QString detail, std::shared_ptr<const WPlugin> plugin)
        : title(std::move(title)), detail(std::move(detail)), plugin(std::move(plugin)) {}

    std::optional<qint64> dockID;
    std::optional<qint64> pluginID;  // the owning WPlugin's dbID
    QString title;
    QString detail;

    // The owning plugin's row in memory; not a column, so never stored or read back.
    std::shared_ptr<const WPlugin> plugin;

    static const DBColumnList<WDock>& columns();
};
