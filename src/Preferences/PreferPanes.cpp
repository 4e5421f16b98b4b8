#include "Preferences/PreferPanes.h"

#include "Preferences/AboutViewController.h"
#include "Preferences/AdvancedViewController.h"
#include "Preferences/GeneralViewController.h"
#include "Preferences/VxDockViewController.h"
#include "Preferences/VxMenuBarViewController.h"
#include "Preferences/VxPluginsViewController.h"

namespace {
template <typename Pane>
std::unique_ptr<VxPreferViewController> make() {
    return std::make_unique<Pane>();
}
}  // namespace

const std::vector<PreferPane>& preferPanes() {
    static const std::vector<PreferPane> panes{
        {PreferTab::general, "Pref-General", QStringLiteral("generalTab"), make<GeneralViewController>},
        {PreferTab::plugins, "Pref-Plugins", QStringLiteral("pluginsTab"), make<VxPluginsViewController>},
        {PreferTab::menuBar, "Pref-Menubar", QStringLiteral("menuBarTab"), make<VxMenuBarViewController>},
        {PreferTab::dock, "Pref-Dock", QStringLiteral("dockTab"), make<VxDockViewController>},
        {PreferTab::advanced, "Pref-Advanced", QStringLiteral("advanceTab"), make<AdvancedViewController>},
        {PreferTab::about, "Pref-About", QStringLiteral("aboutTab"), make<AboutViewController>},
    };
    return panes;
}

const PreferPane& preferPane(PreferTab tab) { return preferPanes().at(static_cast<size_t>(rawValue(tab))); }

std::unique_ptr<VxPreferViewController> makePreferPane(PreferTab tab) { return preferPane(tab).make(); }
