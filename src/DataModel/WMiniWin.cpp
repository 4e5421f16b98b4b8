#include "DataModel/WMiniWin.h"

const DBColumnList<WMiniWin>& WMiniWin::columns() {
    static const DBColumnList<WMiniWin> list{
        "WMiniWin",
        {
            dbColumn("miniID", &WMiniWin::miniID, DBConstraint::primaryKey),
            dbColumn("pluginID", &WMiniWin::pluginID),
            dbColumn("miniIndex", &WMiniWin::miniIndex),
        }};
    return list;
}
