#include "Preferences/PreferPanes.h"

#include "Preferences/AboutViewController.h"
#include "Preferences/AdvancedViewController.h"
#include "Preferences/GeneralViewController.h"
#include "Preferences/VxDockViewController.h"
#include "Preferences/VxMenuBarViewController.h"
#include "Preferences/VxPluginsViewController.h"
#include "Util/UserDefaults.h"

namespace {

// A pane made with what it is handed: the application's services.
template <typename Pane, typename... Services>
std::unique_ptr<VxPreferViewController> pane(Services&&... services) {
    return std::make_unique<Pane>(std::forward<Services>(services)...);
}

}  // namespace

const std::vector<PreferPane>& preferPanes() {
    static const std::vector<PreferPane> panes{
        {PreferTab::general, "Pref-General", QStringLiteral("generalTab"),
         [] { return pane<GeneralViewController>(GeneralViewController::Services::live()); }},
        {PreferTab::plugins, "Pref-Plugins", QStringLiteral("pluginsTab"),
         [] {
             return pane<VxPluginsViewController>(VxPluginsViewModel::Dependencies::live(),
                                                  VxPluginsViewController::Actions::live());
         }},
        {PreferTab::menuBar, "Pref-Menubar", QStringLiteral("menuBarTab"),
         [] {
             return pane<VxMenuBarViewController>(VxMenuBarViewModel::Dependencies::live(),
                                                  VxMenuBarViewController::Actions::live(), UserDefaults::standard());
         }},
        {PreferTab::dock, "Pref-Dock", QStringLiteral("dockTab"),
         [] {
             return pane<VxDockViewController>(VxDockViewModel::Dependencies::live(),
                                               VxDockViewController::Actions::live());
         }},
        {PreferTab::advanced, "Pref-Advanced", QStringLiteral("advanceTab"),
         [] { return pane<AdvancedViewController>(AdvancedViewController::Actions::live()); }},
        {PreferTab::about, "Pref-About", QStringLiteral("aboutTab"), [] { return pane<AboutViewController>(); }},
    };
    return panes;
}

const PreferPane& preferPane(PreferTab tab) { return preferPanes().at(static_cast<size_t>(rawValue(tab))); }

std::unique_ptr<VxPreferViewController> makePreferPane(PreferTab tab) { return preferPane(tab).make(); }
