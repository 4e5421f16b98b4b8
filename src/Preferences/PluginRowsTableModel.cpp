/*
 * Swaps the rows inside a model reset, which invalidates persistent indexes into the old list.
 */
#include "Preferences/PluginRowsTableModel.h"

void PluginRowsTableModel::setRows(VxPluginCellModels rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}
