/*
 * Checks the view's layout and drop rules as plain functions, each against a table of inputs,
 * without building a window.
 */
#include <gtest/gtest.h>

#include "Mini/MiniMainViewRules.h"

using namespace MiniMainViewRules;
using Mode = MiniMainViewModel::MiniWinMode;

// Compact height is 40 plus 48 a row, up to 496: 3 rows give 184, 9 give 472, and 10 would give
// 520 but are capped. Full mode is 496 whatever the rows.
TEST(MiniMainViewRules, WindowHeight) {
    const struct {
        Mode mode;
        qint64 rows;
        int height;
    } cases[] = {
        {Mode::compact, 0, 40},    {Mode::compact, 3, 184}, {Mode::compact, 9, 472}, {Mode::compact, 10, 496},
        {Mode::compact, 500, 496}, {Mode::full, 0, 496},    {Mode::full, 3, 496},
    };
    for (const auto& c : cases) EXPECT_EQ(windowHeight(c.mode, c.rows), c.height) << c.rows;
}

// The footer has its own height; other rows take the height passed in.
TEST(MiniMainViewRules, RowHeight) {
    EXPECT_EQ(rowHeight("app.tavo.fav.button", 48.0), 74);
    EXPECT_EQ(rowHeight("app.plugin.a", 48.0), 48);
}

// With four rows, only the gaps above rows 0 to 3 accept a drop. A row of -1 means the drop is on
// a row or on empty space, depending on the parent.
TEST(MiniMainViewRules, RowDrops) {
    const struct {
        int row;
        int parentRow;
        bool parentIsValid;
        bool allowed;
    } cases[] = {
        {0, -1, false, true},    // above the first row
        {3, -1, false, true},    // above the last row
        {4, -1, false, false},   // below the last row
        {-1, -1, false, false},  // the empty area below the rows
        {-1, 2, true, false},    // onto a row
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isRowDropAllowed(dropTarget(c.row, c.parentRow, c.parentIsValid), 4), c.allowed) << c.row;
    }
}
