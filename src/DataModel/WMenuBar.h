#pragma once
// A plugin's menu-bar item content. The table exists but the menu-bar service
// keeps its content in memory.
#include <QString>
#include <memory>
#include <optional>

#include "DataModel/DBTable.h"

struct WPlugin;

struct WMenuBar : DBTable<WMenuBar> {
    std::optional<qint64> menuBarID;
    std::optional<qint64> pluginID;  // the owning WPlugin's dbID
    QString iconPath;
    QString title;
    bool titleUseMonospaceFont = false;
    QString detail;
    bool detailUseMonospaceFont = false;

    // The owning plugin's row in memory; not a column, so never stored or read back.
    std::shared_ptr<const WPlugin> plugin;

    static const DBColumnList<WMenuBar>& columns();
};
