#include <gtest/gtest.h>

#include "Mini/MiniText.h"

TEST(MiniText, ShortestDecimalAlwaysHasAFraction) {
    const std::pair<double, QString> cases[] = {
        {640, "640.0"}, {512.5, "512.5"}, {0, "0.0"}, {0.1, "0.1"}, {1700000000.123, "1700000000.123"}, {-3, "-3.0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(shortestDecimalText(value), text) << value;
}

TEST(MiniText, SpacesAndTabsAreTrimmedOrRemovedButLineBreaksStay) {
    EXPECT_EQ(trimmedSpacesAndTabs(u" \t a b\u00A0\t"), "a b");
    EXPECT_EQ(trimmedSpacesAndTabs(u"\nx\n"), "\nx\n");
    EXPECT_EQ(withoutSpacesAndTabs(u" a\tb c\n"), "abc\n");
}
