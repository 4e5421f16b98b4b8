/*
 * Checks the table of preference panes against a fixed list: the order of its rows, the image and
 * title found by tab, and the controller class that the live maker builds for each tab.
 */
#include <gtest/gtest.h>

#include "Preferences/PreferPanes.h"

TEST(PreferPanes, OneRowPerTabInToolbarOrder) {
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
    // The loop indexes preferPanes() by these rows, so a differing size must stop the test first.
    ASSERT_EQ(preferPanes().size(), std::size(rows));
    for (size_t index = 0; index < std::size(rows); ++index) {
        const auto& row = rows[index];
        EXPECT_EQ(preferPanes()[index].tab, row.tab);
        EXPECT_EQ(preferPane(row.tab).imageName, row.image);
        EXPECT_STREQ(preferPane(row.tab).titleKey, row.titleKey);
        const std::unique_ptr<VxPreferViewController> pane = PreferPaneMaker::live().make(row.tab);
        ASSERT_NE(pane, nullptr);
        // className() names the nearest class with Q_OBJECT, so a pane without the macro would
        // report its base.
        EXPECT_STREQ(pane->metaObject()->className(), row.pane);
    }
}
