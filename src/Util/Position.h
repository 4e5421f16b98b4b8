#pragma once
// Points on a whole-number grid and the k nearest of them to the origin.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct Position {
    int64_t x = 0;
    int64_t y = 0;
    // The distance from the origin, once a calculation has measured it.
    std::optional<double> distances;

    // "(x, y)", e.g. "(3, 4)".
    QString description() const;
};

namespace PositionCalculator {
// The k positions nearest the origin, nearest first (equal distances in no set
// order). Measures every position passed in. Fewer than k positions come back
// as given, unmeasured; no positions for k of 0 or less.
std::vector<Position> positionPoint(std::vector<Position>& positions, int64_t k);
}  // namespace PositionCalculator
