/*
 * Checks that tabs convert to raw values and toolbar identifiers and back, in toolbar order from
 * 0.
 */
#include <gtest/gtest.h>

#include "Service/PreferTab.h"

TEST(PreferTab, TabsInToolbarOrder) {
    const PreferTab tabs[] = {PreferTab::general, PreferTab::plugins,  PreferTab::menuBar,
                              PreferTab::dock,    PreferTab::advanced, PreferTab::about};
    ASSERT_EQ(allPreferTabs().size(), std::size(tabs));
    for (int raw = 0; raw < static_cast<int>(std::size(tabs)); ++raw) {
        const PreferTab tab = tabs[raw];
        EXPECT_EQ(allPreferTabs()[raw], tab);
        EXPECT_EQ(rawValue(tab), raw);
        EXPECT_EQ(preferTabFromRaw(raw), tab);
        EXPECT_EQ(preferTabFromIdentifier(toolbarItemIdentifier(tab)), tab);
    }
}

TEST(PreferTab, OnlyRawValuesOfATabMakeOne) {
    for (const int raw : {-1, 6, 100}) EXPECT_EQ(preferTabFromRaw(raw), std::nullopt) << raw;
    // Parsing must be strict: " 1" and "1.0" are refused though 1 is a tab, and "6" is one past
    // the last.
    for (const char* identifier : {"x", "", "6", "-1", "1.0", " 1"}) {
        EXPECT_EQ(preferTabFromIdentifier(identifier), std::nullopt) << identifier;
    }
}
