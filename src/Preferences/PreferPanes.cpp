/*
 * Holds the fixed table of panes, built on first use, and looks a tab's row up by position.
 */
#include "Preferences/PreferPanes.h"

const std::vector<PreferPane>& preferPanes() {
    static const std::vector<PreferPane> panes{
        {PreferTab::general, "Pref-General", QStringLiteral("generalTab")},
        {PreferTab::plugins, "Pref-Plugins", QStringLiteral("pluginsTab")},
        {PreferTab::menuBar, "Pref-Menubar", QStringLiteral("menuBarTab")},
        {PreferTab::dock, "Pref-Dock", QStringLiteral("dockTab")},
        {PreferTab::advanced, "Pref-Advanced", QStringLiteral("advanceTab")},
        {PreferTab::about, "Pref-About", QStringLiteral("aboutTab")},
    };
    return panes;
}

// Rows must stay in raw value order: 2 gives the third row, menuBar; a value past the end throws.
const PreferPane& preferPane(PreferTab tab) { return preferPanes().at(static_cast<size_t>(rawValue(tab))); }
