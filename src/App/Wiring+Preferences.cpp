// The preference panes take the application's services from here.
#include "MenuBar/PluginContextMenu.h"
#include "Platform/XdgOpen.h"
#include "Popover/WebPageViewMaker.h"
#include "Preferences/AboutViewController.h"
#include "Preferences/AdvancedViewController.h"
#include "Preferences/GeneralViewController.h"
#include "Preferences/PluginChoicePane.h"
#include "Preferences/PreferPanes.h"
#include "Preferences/VxDockViewController.h"
#include "Preferences/VxDockViewModel.h"
#include "Preferences/VxMenuBarViewController.h"
#include "Preferences/VxMenuBarViewModel.h"
#include "Preferences/VxPluginsViewController.h"
#include "Preferences/VxPluginsViewModel.h"
#include "Service/DockService.h"
#include "Service/HotKeyService.h"
#include "Service/MenuBarService.h"
#include "Service/PluginIconCache.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Service/WebSearchService.h"
#include "UI/VxToast.h"
#include "Util/ApplicationQuit.h"
#include "Util/NotificationCenter.h"
#include "Util/PreferKey.h"
#include "Util/UserDefaults.h"

namespace {

// The panes draw the application's one memo of plugin icons.
PluginIcons memoisedPluginIcons() { return pluginIconsFrom(PluginIconCache::shared()); }

}  // namespace

// Building this set does not touch VxApp: both lambdas look it up when they are called, while
// UserDefaults::standard() is reached at once.
AdvancedViewController::Actions AdvancedViewController::Actions::live() {
    return {[] { VxApp::shared().showDebugConsole(QString()); }, [] { VxApp::shared().revealLogsFolder(); },
            UserDefaults::standard()};
}

// The preferences, hot key and web search entries are reached as soon as the set is built, so
// those services exist before the pane does. The VxApp calls wait inside lambdas until the pane
// makes them, and whatever launchAtLogin returns is passed back to the pane.
GeneralViewController::Services GeneralViewController::Services::live() {
    return {
        UserDefaults::standard(),
        HotKeyService::shared(),
        WebSearchService::shared(),
        [](bool enabled) { return VxApp::shared().launchAtLogin(enabled); },
        [] { VxApp::shared().restoreDefaults(); },
        // Not VxApp::quit(): that one reports the menu as where the quit came from.
        quitApplication,
        [] { VxApp::shared().checkForUpdates(); },
    };
}

PluginChoicePane::Links PluginChoicePane::Links::live() {
    return {
        [](const QString& identifier, QMenu* menu) {
            // MenuServices::live() is called each time a menu is wanted, not when the links are
            // built. Settings, remove and disable are passed as the optional items here; the
            // plugins pane passes remove alone.
            return generalPluginContextMenuItems(
                MenuServices::live(), identifier,
                {OptionalMenuItem::settings, OptionalMenuItem::remove, OptionalMenuItem::disable}, menu);
        },
        [](const QUrl& url) { openWithDesktop(url); },
        UserDefaults::standard(),
        currentAppearance,
    };
}

// The dock's setPlugin takes the identifier alone, while the menu bar's also takes an on/off flag.
// In both, whatever the service returns is passed on to the pane.
VxDockViewController::Actions VxDockViewController::Actions::live() {
    return {[](const QString& identifier) { return DockService::shared().setPlugin(identifier); }, Links::live()};
}

// Besides the dock service's own selection, the model is given an observation of the stored
// dockPluginID preference, so a change to that key can reach it as well.
VxDockViewModel::Dependencies VxDockViewModel::Dependencies::live() {
    return {
        PluginService::shared().plugins,
        DockService::shared().selectedIdentifier,
        UserDefaults::standard().observe(rawValue(PreferKey::dockPluginID)),
        memoisedPluginIcons(),
    };
}

VxMenuBarViewController::Actions VxMenuBarViewController::Actions::live() {
    return {[](const QString& identifier, bool on) { return MenuBarService::shared().setPlugin(identifier, on); },
            Links::live()};
}

VxMenuBarViewModel::Dependencies VxMenuBarViewModel::Dependencies::live() {
    return {PluginService::shared().plugins, MenuBarService::shared().selectedIdentifiers, memoisedPluginIcons()};
}

VxPluginsViewController::Actions VxPluginsViewController::Actions::live() {
    // The entries are matched by position, and several have the same shape: the toggle, remove and
    // update lambdas each take one identifier and return nothing, so swapping two of them would
    // still compile and run the wrong action. The web view maker is looked up inside the last
    // lambda, so building this set does not create it.
    return {
        [](const QString& identifier) { PluginService::shared().toggleEnabled(identifier); },
        [](const QString& identifier) { PluginService::shared().removePluginWithConfirm(identifier); },
        [](const QString& identifier) { PluginService::shared().updatePlugin(identifier); },
        [] { VxApp::shared().checkPluginUpdates(); },
        [](const QString& identifier) { return DockService::shared().setPlugin(identifier); },
        [](const QString& identifier, bool on) { return MenuBarService::shared().setPlugin(identifier, on); },
        [](const QUrl& url) { return VxApp::shared().installPluginFromArchive(url, std::nullopt, false); },
        [](const QString& identifier, QMenu* menu) {
            return generalPluginContextMenuItems(MenuServices::live(), identifier, {OptionalMenuItem::remove}, menu);
        },
        [](const QUrl& url) { openWithDesktop(url); },
        [](const QString& message) { VxToast::shared().show(message); },
        UserDefaults::standard(),
        NotificationCenter::defaultCenter(),
        [](QWidget* parent) { return WebPageViewMaker::live().makeView(parent, WebPageUse::readme); },
    };
}

VxPluginsViewModel::Dependencies VxPluginsViewModel::Dependencies::live() {
    // The lambdas below capture this reference and outlive the call. That works because
    // PluginService::shared() returns an object kept for the whole process.
    PluginService& plugins = PluginService::shared();
    // The dock selection is read with value() at each call, so the model gets the choice current
    // at that moment, not the one in force when the pane was made.
    return {
        plugins.plugins,
        plugins.pluginUpdateList,
        [&plugins](const QString& identifier) { return plugins.plugin(identifier); },
        [&plugins](const QList<PrefItem>& settings, const QString& identifier) {
            plugins.saveSettings(settings, identifier);
        },
        [&plugins](Category category, WPlugin& plugin) { plugins.setCategory(category, plugin); },
        [] { return DockService::shared().selectedIdentifier.value(); },
        [](const QString& message) { VxToast::shared().show(message); },
        [](const QUrl& url) { openWithDesktop(url); },
        memoisedPluginIcons(),
        currentAppearance,
    };
}

PreferPaneMaker PreferPaneMaker::live() {
    // Each call builds a new pane with newly gathered dependencies and hands its ownership to the
    // caller; nothing is cached here. A pane's services are therefore not reached through this
    // maker until its tab is asked for.
    return {[](PreferTab tab) -> std::unique_ptr<VxPreferViewController> {
        // There is no default branch, so a compiler that checks enum switches can point out a tab
        // added to PreferTab without a pane.
        switch (tab) {
            case PreferTab::general:
                return std::make_unique<GeneralViewController>(GeneralViewController::Services::live());
            case PreferTab::plugins:
                return std::make_unique<VxPluginsViewController>(VxPluginsViewModel::Dependencies::live(),
                                                                 VxPluginsViewController::Actions::live());
            case PreferTab::menuBar:
                return std::make_unique<VxMenuBarViewController>(VxMenuBarViewModel::Dependencies::live(),
                                                                 VxMenuBarViewController::Actions::live(),
                                                                 UserDefaults::standard());
            case PreferTab::dock:
                return std::make_unique<VxDockViewController>(VxDockViewModel::Dependencies::live(),
                                                              VxDockViewController::Actions::live());
            case PreferTab::advanced:
                return std::make_unique<AdvancedViewController>(AdvancedViewController::Actions::live());
            case PreferTab::about: return std::make_unique<AboutViewController>(UserDefaults::standard());
        }
        // Reached only when the value matches none of the cases above; the caller then gets a null
        // pointer instead of a pane.
        return nullptr;
    }};
}
