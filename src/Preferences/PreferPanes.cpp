#include "Preferences/PreferPanes.h"

#include "Preferences/AboutViewController.h"
#include "Preferences/AdvancedViewController.h"
#include "Preferences/GeneralViewController.h"
#include "Preferences/VxDockViewController.h"
#include "Preferences/VxMenuBarViewController.h"
#include "Preferences/VxPluginsViewController.h"
#include "UI/Storyboard.h"

void registerPreferenceScenes() {
    Storyboard& storyboard = Storyboard::shared();
    storyboard.registerScene<GeneralViewController>();
    storyboard.registerScene<VxPluginsViewController>();
    storyboard.registerScene<VxMenuBarViewController>();
    storyboard.registerScene<VxDockViewController>();
    storyboard.registerScene<AdvancedViewController>();
    storyboard.registerScene<AboutViewController>();
}

std::unique_ptr<VxPreferViewController> makePreferPane(PreferTab tab) {
    std::unique_ptr<QObject> made = Storyboard::shared().instantiate(preferTabPaneClassName(tab));
    if (qobject_cast<VxPreferViewController*>(made.get()) == nullptr) return nullptr;
    return std::unique_ptr<VxPreferViewController>(static_cast<VxPreferViewController*>(made.release()));
}
