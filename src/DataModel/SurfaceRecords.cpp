/*
 * Maps the dock, menu bar and popover records to their tables, pairing each column name with the
 * member that holds its value. Each list is a function-local static, built on the first call and
 * then shared by reference. MainDB::setupTables takes the table schemas from these lists, so a
 * column renamed here is added to an existing table as a new one, and the values under the old
 * name are no longer read.
 */
#include "DataModel/WDock.h"
#include "DataModel/WMenuBar.h"
#include "DataModel/WPopover.h"

const DBColumnList<WDock>& WDock::columns() {
    // Both ids are optional members, so an absent one is encoded as NULL, while title and detail
    // are encoded as text even when empty.
    static const DBColumnList<WDock> list{"WDock",
                                          {
                                              dbColumn("dockID", &WDock::dockID, DBConstraint::primaryKey),
                                              dbColumn("pluginID", &WDock::pluginID),
                                              dbColumn("title", &WDock::title),
                                              dbColumn("detail", &WDock::detail),
                                          }};
    return list;
}

const DBColumnList<WMenuBar>& WMenuBar::columns() {
    // The two monospace flags are bool members, kept in integer columns as 0 or 1.
    static const DBColumnList<WMenuBar> list{"WMenuBar",
                                             {
                                                 dbColumn("menuBarID", &WMenuBar::menuBarID, DBConstraint::primaryKey),
                                                 dbColumn("pluginID", &WMenuBar::pluginID),
                                                 dbColumn("iconPath", &WMenuBar::iconPath),
                                                 dbColumn("title", &WMenuBar::title),
                                                 dbColumn("titleUseMonospaceFont", &WMenuBar::titleUseMonospaceFont),
                                                 dbColumn("detail", &WMenuBar::detail),
                                                 dbColumn("detailUseMonospaceFont", &WMenuBar::detailUseMonospaceFont),
                                             }};
    return list;
}

const DBColumnList<WPopover>& WPopover::columns() {
    // Only popoverID is declared as a key; jsID and pluginID carry no constraint here.
    static const DBColumnList<WPopover> list{"WPopover",
                                             {
                                                 dbColumn("popoverID", &WPopover::popoverID, DBConstraint::primaryKey),
                                                 dbColumn("jsID", &WPopover::jsID),
                                                 dbColumn("pluginID", &WPopover::pluginID),
                                                 dbColumn("type", &WPopover::type),
                                                 dbColumn("json", &WPopover::json),
                                                 dbColumn("lastUpdatedTime", &WPopover::lastUpdatedTime),
                                             }};
    return list;
}
