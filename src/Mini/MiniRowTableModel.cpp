#include "Mini/MiniRowTableModel.h"

#include "UI/VxPasteboardWriter.h"

using MiniMainViewRules::DropTarget;
using MiniMainViewRules::dropTarget;

// Rows come and go at the end, so the view keeps the cells of the rows that stay.
void MiniRowTableModel::setCount(int count) {
    if (count > count_) {
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    } else if (count < count_) {
        beginRemoveRows({}, count, count_ - 1);
        count_ = count;
        endRemoveRows();
    }
}

bool MiniRowTableModel::moveRowBefore(int from, int target) {
    if (from < 0 || from >= count_ || target < 0 || target > count_) return false;
    // A row put before itself or before its successor stays where it is.
    if (target == from || target == from + 1) return true;
    if (!beginMoveRows({}, from, from, {}, target)) return false;
    endMoveRows();
    return true;
}

int MiniRowTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

int MiniRowTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant MiniRowTableModel::data(const QModelIndex&, int) const { return {}; }

Qt::ItemFlags MiniRowTableModel::flags(const QModelIndex& index) const {
    // Rows take no drop onto themselves, so a drop over a row lands above or below it.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList MiniRowTableModel::mimeTypes() const { return VxPasteboardWriter::writableTypes(); }

QMimeData* MiniRowTableModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty() || !dragData) return nullptr;
    return dragData(indexes.first().row()).release();
}

// Inside the application a drag moves the row; other applications may copy its identifier.
Qt::DropActions MiniRowTableModel::supportedDragActions() const { return Qt::MoveAction | Qt::CopyAction; }

Qt::DropActions MiniRowTableModel::supportedDropActions() const { return Qt::MoveAction | Qt::CopyAction; }

bool MiniRowTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                        const QModelIndex& parent) const {
    return data != nullptr && validateDrop && validateDrop(*data, dropTarget(row, parent.row(), parent.isValid()));
}

bool MiniRowTableModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) {
    return data != nullptr && acceptDrop && acceptDrop(*data, dropTarget(row, parent.row(), parent.isValid()));
}
