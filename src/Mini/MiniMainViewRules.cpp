/*
 * Works out heights and judges drops from the arguments alone, keeping no state. A drop takes two
 * steps: dropTarget turns the item view's report into a row and position, which isRowDropAllowed
 * then checks against the row count.
 */
#include "Mini/MiniMainViewRules.h"

#include <algorithm>

#include "Mini/MiniMainViewCellModel.h"

namespace MiniMainViewRules {

int windowHeight(MiniMainViewModel::MiniWinMode mode, qint64 rowCount) {
    if (mode == MiniMainViewModel::MiniWinMode::full || rowCount >= kCompactRowLimit) return kFullHeight;
    // Three rows give 40 + 3 * 48 = 184; a negative count is taken as none.
    return kHeaderHeight + kCompactRowHeight * int(std::max<qint64>(rowCount, 0));
}

int rowHeight(const QString& identifier, double defaultRowHeight) {
    if (identifier == QLatin1String(MiniMainViewCellModel::kFavFooterIdentifier)) return kFooterRowHeight;
    return int(defaultRowHeight);
}

DropTarget dropTarget(int row, int parentRow, bool parentIsValid) {
    // A valid parent decides alone, whatever `row` says.
    if (parentIsValid) return {parentRow, DropPosition::onto};
    if (row < 0) return {std::nullopt, DropPosition::above};
    return {row, DropPosition::above};
}

bool isRowDropAllowed(const DropTarget& target, qint64 rowCount) {
    return target.row && *target.row >= 0 && *target.row < rowCount && target.position == DropPosition::above;
}

}  // namespace MiniMainViewRules
