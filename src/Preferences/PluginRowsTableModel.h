#pragma once
// The item model behind a plugin table: one row per plugin row model, one column,
// no data of its own; each row is drawn by the cell the pane places on it.
#include <QAbstractTableModel>

#include "Preferences/VxPluginCellModel.h"

class PluginRowsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row.
    void setRows(VxPluginCellModels rows);
    const VxPluginCellModels& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

  private:
    VxPluginCellModels rows_;
};
