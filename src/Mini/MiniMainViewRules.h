#pragma once
// The plain rules of the mini window's main view: how high the window is for a
// number of rows, how high a row is, and where a dragged row may be dropped.
#include <QString>
#include <optional>

#include "Mini/MiniMainViewModel.h"

namespace MiniMainViewRules {

inline constexpr int kHeaderHeight = 40;
inline constexpr int kCompactRowHeight = 48;
inline constexpr int kFullHeight = 496;
inline constexpr int kFooterRowHeight = 74;
// From this many rows on, the compact window is as high as the full one.
inline constexpr int kCompactRowLimit = 10;

// The root view's height: the full height, or in compact mode the header plus
// one compact row per row while the list is short.
int windowHeight(MiniMainViewModel::MiniWinMode mode, qint64 rowCount);

// The favourites footer row is higher than the others.
int rowHeight(const QString& identifier, double defaultRowHeight);

// Where a drop lands: between rows ("above" the row it names) or onto a row.
enum class DropPosition { above, onto };

struct DropTarget {
    std::optional<qint64> row;  // none for a drop on the empty area below the rows
    DropPosition position = DropPosition::above;
};

// The target of a drop as an item view reports it: a valid parent is the row
// dropped onto; otherwise `row` is the row the drop lands above (-1: no row).
DropTarget dropTarget(int row, int parentRow, bool parentIsValid);

// Rows are only dropped between rows and never below the last one, so a
// moved row always lands before an existing row.
bool isRowDropAllowed(const DropTarget& target, qint64 rowCount);

}  // namespace MiniMainViewRules
