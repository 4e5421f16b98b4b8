/*
 * Measures how far each point lies from the origin and picks the nearest k by sorting only as much
 * as that needs.
 */
#include "Util/Position.h"

#include <algorithm>
#include <cmath>

QString Position::description() const { return QStringLiteral("(%1, %2)").arg(x).arg(y); }

std::vector<Position> PositionCalculator::positionPoint(std::vector<Position>& positions, int64_t k) {
    if (k <= 0) return {};
    if (static_cast<int64_t>(positions.size()) < k) return positions;
    // Squares of 64-bit coordinates overflow 64-bit integers; doubles only round them.
    for (Position& position : positions) {
        position.distances = std::hypot(static_cast<double>(position.x), static_cast<double>(position.y));
    }
    // The caller's vector gains the distances but keeps its order; only this copy is rearranged.
    std::vector<Position> sorted = positions;
    const auto nearestEnd = sorted.begin() + static_cast<std::ptrdiff_t>(k);
    // With k = 2 and distances 5, 1, 3 the front becomes 1, 3; the rest is left unordered and cut
    // off.
    std::partial_sort(sorted.begin(), nearestEnd, sorted.end(),
                      [](const Position& a, const Position& b) { return *a.distances < *b.distances; });
    sorted.erase(nearestEnd, sorted.end());
    return sorted;
}
