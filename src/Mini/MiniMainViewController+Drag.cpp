// Reordering plugin rows by dragging them within the table; a row dragged out
// of the application hands over its identifier as text.
#include <QMimeData>

#include "Mini/MiniMainViewController.h"
#include "Mini/MiniRowTableModel.h"
#include "UI/VxPasteboardWriter.h"
#include "UI/VxTableView.h"
#include "Util/Log.h"

// Besides the identifier the writer gets the row number, which acceptDrop() needs to find the row
// again. A null result means there is nothing to drag.
std::unique_ptr<QMimeData> MiniMainViewController::dragData(int row) const {
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    if (row < 0 || row >= models.size()) {
        logDebug(QStringLiteral("invalid row"));
        return nullptr;
    }
    logDebug(QStringLiteral("write row: %1").arg(row));
    return VxPasteboardWriter(models[row]->identifier, row).mimeData();
}

// Judges the position alone; whether the data comes from this table is settled in acceptDrop().
bool MiniMainViewController::validateDrop(const QMimeData&, const MiniMainViewRules::DropTarget& target) const {
    if (!MiniMainViewRules::isRowDropAllowed(target, viewModel_->cellModels.value().size())) {
        logDebug(target.position == MiniMainViewRules::DropPosition::onto ? QStringLiteral("dropOperation != .above")
                                                                          : QStringLiteral("invalid row"));
        return false;
    }
    logDebug(QStringLiteral("Is move"));
    return true;
}

bool MiniMainViewController::acceptDrop(const QMimeData& data, const MiniMainViewRules::DropTarget& target) {
    // Checked again at the drop, since the number of rows may have changed after validateDrop().
    // It also has to refuse a target without a row, because target.row is dereferenced below.
    if (!MiniMainViewRules::isRowDropAllowed(target, viewModel_->cellModels.value().size())) return false;
    // Only rows of this table carry their index; anything else is refused.
    const std::optional<qint64> oldIndex = propertyListInteger(data, kTableViewIndexType);
    if (!oldIndex) return false;
    const qint64 dropRow = *target.row;
    logDebug(QStringLiteral("move from oldIndex: %1 to: %2").arg(*oldIndex).arg(dropRow));
    // The view model moves first and may refuse. The table's model follows only on success, so a
    // refused move leaves both in their old order.
    if (!viewModel_->moveCellModel(*oldIndex, dropRow)) {
        logError(QStringLiteral("Failed to move cell models"));
        return false;
    }
    rowsModel_->moveRowBefore(int(*oldIndex), int(dropRow));
    return true;
}
