#pragma once
// The panes of the preferences window, one scene per tab named after its class.
#include <memory>

#include "Preferences/VxPreferViewController.h"
#include "Service/PreferTab.h"

// Registers every pane's scene with the application's storyboard; once at start-up.
void registerPreferenceScenes();

// A new pane of the tab on every call; nothing when its scene is not registered.
std::unique_ptr<VxPreferViewController> makePreferPane(PreferTab tab);
