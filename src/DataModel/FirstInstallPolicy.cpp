/*
 * Sets the starting state of a new plugin, with stricter rules for those in
 * upgradedAtLaunchPluginList.
 */
#include "DataModel/FirstInstallPolicy.h"

#include "DataModel/Surface.h"
#include "DataModel/WPlugin.h"

void FirstInstallPolicy::apply(WPlugin& newPlugin) const {
    const bool offersMenuBar = hasSurface(newPlugin.displayOn, Surface::menubar);
    bool showInMenuBar = offersMenuBar;
    if (upgradedAtLaunchPluginList.contains(newPlugin.identifier)) {
        newPlugin.enabled = onboardingListIdentifiers.contains(newPlugin.identifier);
        showInMenuBar = offersMenuBar && menuBarPreEnabledList.contains(newPlugin.identifier);
    } else {
        newPlugin.enabled = true;
    }
    // Only ever adds the bit: a selectedOn of 1 becomes 3, and a menu bar bit already set is not
    // cleared.
    if (showInMenuBar) newPlugin.selectedOn = withSurface(newPlugin.selectedOn, Surface::menubar);
}
