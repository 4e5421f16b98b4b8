#pragma once
// A plugin's menu-bar item content. The table exists but the menu-bar service
// keeps its content in memory.
#include <QString>
#include <optional>

#include "DataModel/DBTable.h"

struct WMenuBar : DBTable<WMenuBar> {
    std::optional<qint64> menuBarID;
    std::optional<qint64> pluginID;  // the owning WPlugin's dbID
    QString iconPath;
    QString title;
    bool titleUseMonospaceFont = false;
    QString detail;
    bool detailUseMonospaceFont = false;

    static const DBColumnList<WMenuBar>& columns();
};
