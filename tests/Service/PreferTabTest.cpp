#include <gtest/gtest.h>

#include "Service/PreferTab.h"

TEST(PreferTab, TableInToolbarOrder) {
    const struct {
        PreferTab tab;
        const char* image;
        const char* titleKey;
        const char* pane;
    } rows[] = {
        {PreferTab::general, "generalTab", "Pref-General", "GeneralViewController"},
        {PreferTab::plugins, "pluginsTab", "Pref-Plugins", "VxPluginsViewController"},
        {PreferTab::menuBar, "menuBarTab", "Pref-Menubar", "VxMenuBarViewController"},
        {PreferTab::dock, "dockTab", "Pref-Dock", "VxDockViewController"},
        {PreferTab::advanced, "advanceTab", "Pref-Advanced", "AdvancedViewController"},
        {PreferTab::about, "aboutTab", "Pref-About", "AboutViewController"},
    };
    ASSERT_EQ(allPreferTabs().size(), std::size(rows));
    for (int raw = 0; raw < static_cast<int>(std::size(rows)); ++raw) {
        const auto& row = rows[raw];
        EXPECT_EQ(allPreferTabs()[raw], row.tab);
        EXPECT_EQ(rawValue(row.tab), raw);
        EXPECT_EQ(preferTabFromRaw(raw), row.tab);
        EXPECT_EQ(preferTabFromIdentifier(toolbarItemIdentifier(row.tab)), row.tab);
        EXPECT_EQ(preferTabImageName(row.tab), row.image);
        EXPECT_EQ(preferTabTitleKey(row.tab), row.titleKey);
        EXPECT_EQ(preferTabPaneClassName(row.tab), row.pane);
    }
}

TEST(PreferTab, OnlyRawValuesOfATabMakeOne) {
    for (const int raw : {-1, 6, 100}) EXPECT_EQ(preferTabFromRaw(raw), std::nullopt) << raw;
    for (const char* identifier : {"x", "", "6", "-1", "1.0", " 1"}) {
        EXPECT_EQ(preferTabFromIdentifier(identifier), std::nullopt) << identifier;
    }
}
