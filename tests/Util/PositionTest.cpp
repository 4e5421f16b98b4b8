#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Util/Position.h"

namespace {
std::vector<QString> descriptions(const std::vector<Position>& positions) {
    std::vector<QString> texts;
    for (const Position& position : positions) texts.push_back(position.description());
    return texts;
}
}  // namespace

TEST(PositionCalculator, NearestFirstAndEveryPositionMeasured) {
    std::vector<Position> positions{{3, 4}, {1, 1}, {0, 2}};
    const std::vector<Position> nearest = PositionCalculator::positionPoint(positions, 2);
    EXPECT_EQ(descriptions(nearest), (std::vector<QString>{"(1, 1)", "(0, 2)"}));
    EXPECT_EQ(descriptions(positions), (std::vector<QString>{"(3, 4)", "(1, 1)", "(0, 2)"})) << "order kept";
    EXPECT_DOUBLE_EQ(*positions[0].distances, 5.0);
    EXPECT_DOUBLE_EQ(*positions[1].distances, std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(*positions[2].distances, 2.0);
}

TEST(PositionCalculator, FewerThanKComeBackUnmeasuredAndNoKGivesNothing) {
    std::vector<Position> positions{{3, 4}, {1, 1}, {0, 2}};
    EXPECT_EQ(descriptions(PositionCalculator::positionPoint(positions, 4)),
              (std::vector<QString>{"(3, 4)", "(1, 1)", "(0, 2)"}));
    for (const Position& position : positions) EXPECT_FALSE(position.distances);
    for (const int64_t k : {0, -1}) EXPECT_TRUE(PositionCalculator::positionPoint(positions, k).empty()) << k;
}

TEST(PositionCalculator, FarCoordinatesDoNotOverflow) {
    constexpr int64_t far = std::numeric_limits<int64_t>::max();
    std::vector<Position> positions{{far, far}, {-far, 0}, {5, -12}};
    EXPECT_EQ(descriptions(PositionCalculator::positionPoint(positions, 2)),
              (std::vector<QString>{"(5, -12)", QStringLiteral("(%1, 0)").arg(-far)}));
}
