#pragma once
// The item model behind a plugin table: one row per plugin row model after the
// leading rows that stand for no plugin, one column, no data of its own; each row
// is drawn by the cell the pane places on it.
#include <QAbstractTableModel>

#include "Preferences/VxPluginCellModel.h"

class PluginRowsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit PluginRowsTableModel(int leadingRows = 0, QObject* parent = nullptr)
        : QAbstractTableModel(parent), leadingRows_(leadingRows) {}

    // Replaces every row.
    void setRows(VxPluginCellModels rows);
    const VxPluginCellModels& rows() const { return rows_; }
    int leadingRows() const { return leadingRows_; }
    // The plugin row model of a table row; none for a leading row or beyond the list.
    std::shared_ptr<VxPluginCellModel> modelAt(int row) const {
        const int index = row - leadingRows_;
        return index >= 0 && index < rows_.size() ? rows_[index] : nullptr;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : leadingRows_ + int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

  private:
    const int leadingRows_;
    VxPluginCellModels rows_;
};
