/*
 * Checks that a text is read as a 64-bit integer only if all of it is an optional sign and ASCII
 * digits, and that anything else gives no value.
 */
#include "Util/DecimalInteger.h"

#include <gtest/gtest.h>

TEST(DecimalInteger, acceptsOnlyASignedRunOfDigitsWithinSixtyFourBits) {
    // The lowest value has a magnitude one above the highest: 9223372036854775808 is accepted with
    // a minus sign and refused without one.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"0", 0},
        {"1201", 1201},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"99999999999", 99999999999},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1.2", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"abc", std::nullopt},
        {"١٢", std::nullopt},  // Arabic-Indic digits
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(decimalInteger(QString::fromUtf8(text)), expected) << text;
}
