/*
 * Tests trimming spaces, tabs and no-break spaces at the ends, and removing spaces and tabs
 * throughout.
 */
#include <gtest/gtest.h>

#include "Mini/MiniText.h"

TEST(MiniText, SpacesAndTabsAreTrimmedOrRemovedButLineBreaksStay) {
    EXPECT_EQ(trimmedSpacesAndTabs(u" \t a b\u00A0\t"), "a b");
    EXPECT_EQ(trimmedSpacesAndTabs(u"\nx\n"), "\nx\n");
    EXPECT_EQ(withoutSpacesAndTabs(u" a\tb c\n"), "abc\n");
}
