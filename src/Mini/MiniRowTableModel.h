#pragma once
// The mini window table's rows as an item model: only their number, since each
// row shows a cell widget bound to its row model. It also carries the drag and
// drop of rows, whose decisions belong to the main view.
#include <QAbstractTableModel>
#include <QMimeData>
#include <functional>
#include <memory>

#include "Mini/MiniMainViewRules.h"

class MiniRowTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // The drag data of a row; nothing for a row that cannot be dragged.
    std::function<std::unique_ptr<QMimeData>(int row)> dragData;
    // Whether a drop may land there (validate) and the drop itself (accept).
    std::function<bool(const QMimeData&, const MiniMainViewRules::DropTarget&)> validateDrop;
    std::function<bool(const QMimeData&, const MiniMainViewRules::DropTarget&)> acceptDrop;

    // A new number of rows, added or removed at the end: the view keeps the
    // cells of the rows that stay, and drops those of removed rows.
    void setCount(int count);
    // Moves one row so that it lands before the row that stood at `target`
    // (target may be the row count); the row's cell moves with it.
    bool moveRowBefore(int from, int target);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

  private:
    int count_ = 0;
};
