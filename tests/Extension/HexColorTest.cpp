/*
 * Checks the two ways to a colour: hex text of three or six digits, and an integer with red, green
 * and blue in its low 24 bits. Both take the alpha separately and give an empty result for input
 * that is out of form or range.
 */
#include <gtest/gtest.h>

#include "Extension/HexColor.h"

namespace {

struct HexCase {
    const char* text;
    std::optional<QRgb> expected;
};

}  // namespace

TEST(HexColor, ParsesSixAndThreeDigitFormsOnly) {
    // Three digits are doubled one by one, so #8aF becomes 88AAFF. The signed, spaced and 0x rows
    // are six characters long, so a length check alone would let them in; the last row holds
    // fullwidth letters, not ASCII digits.
    const HexCase cases[] = {
        {"#fff", 0xFFFFFF}, {"FFF", 0xFFFFFF}, {"#FFFFFF", 0xFFFFFF}, {"ff8000", 0xFF8000}, {"#8aF", 0x88AAFF},
        {"#000", 0x000000}, {"#12345", {}},    {"1234567", {}},       {"#GG0000", {}},      {"##FFFFFF", {}},
        {"", {}},           {"#", {}},         {"+FFFFF", {}},        {"-FFFFF", {}},       {" FFFFF", {}},
        {"0xFFFF", {}},     {"ＦＦＦ", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto color = colorFromHex(QString::fromUtf8(text), 0.5f);
        ASSERT_EQ(color.has_value(), expected.has_value());
        if (!color) continue;
        // rgb() fills the top byte with FF, so it is masked off before comparing.
        EXPECT_EQ(color->rgb() & 0xFFFFFF, *expected);
        EXPECT_NEAR(color->alphaF(), 0.5, 1e-4);  // QColor keeps 16-bit channels
    }
}

TEST(HexColor, IntegerFormKeepsItsRange) {
    const auto orange = colorFromRgb(0xFF8000);
    ASSERT_TRUE(orange);
    EXPECT_FLOAT_EQ(orange->redF(), 1.0f);
    EXPECT_NEAR(orange->greenF(), 128.0 / 255.0, 1e-4);
    EXPECT_FLOAT_EQ(orange->blueF(), 0.0f);
    EXPECT_FLOAT_EQ(orange->alphaF(), 1.0f);
    EXPECT_NEAR(colorFromRgb(0xFFFFFF, 0.25f)->alphaF(), 0.25, 1e-4);
    // One more than FFFFFF, the largest value that fits in 24 bits.
    EXPECT_FALSE(colorFromRgb(0x1000000));
    EXPECT_FALSE(colorFromRgb(-1));
}
