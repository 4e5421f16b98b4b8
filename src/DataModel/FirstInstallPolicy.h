#pragma once
// Decides whether a plugin stored for the first time starts enabled and shown
// in the menu bar. The plugin service fills it in: the list of preloaded
// plugins that this launch's upgrade step installed, and, from the onboarding
// configuration of the user's language, the identifiers its lists name and
// those pre-selected for the menu bar.
#include <QStringList>

struct WPlugin;

struct FirstInstallPolicy {
    QStringList upgradedAtLaunchPluginList;
    QStringList onboardingListIdentifiers;
    QStringList menuBarPreEnabledList;

    // A plugin the user installed (or a folder found without a row) starts enabled
    // and, when the manifest offers the menu bar, shown there. A preloaded plugin
    // starts enabled only when an onboarding list names it, and shown in the menu
    // bar only when pre-selected and offered there.
    void apply(WPlugin& newPlugin) const;
};
