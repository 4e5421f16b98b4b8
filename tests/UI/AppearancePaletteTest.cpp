/*
 * isDarkPalette must go by a palette's lightness: grey 0x30 is dark, 0xf0 is light.
 */
#include <gtest/gtest.h>

#include "UI/AppearancePalette.h"

TEST(AppearancePalette, PaletteLightnessTellsDarkFromLight) {
    EXPECT_TRUE(isDarkPalette(QPalette(QColor(0x30, 0x30, 0x30))));
    EXPECT_FALSE(isDarkPalette(QPalette(QColor(0xf0, 0xf0, 0xf0))));
    EXPECT_TRUE(isDarkPalette(AppearancePalette::darkPalette()));
}
