#pragma once
// The panes of the preferences window, one row each in toolbar order: the tab it
// is, its title's text key and its toolbar image; and how each tab's pane is made,
// handed in to the window. A new pane takes about seven files:
//   - Service/PreferTab.h: its tab (enum case, case name, `allPreferTabs()`'s size);
//   - Preferences/<Name>ViewController.h/.cpp (and a view model where it keeps
//     state): the pane, a VxPreferViewController taking its `Dependencies` or
//     `Actions` as constructor arguments, each with a `static live()`;
//   - App/Wiring+Preferences.cpp: those `live()` sets, from the application's
//     services, and the pane made with them in `PreferPaneMaker::live()`;
//   - this file's .cpp: its row;
//   - resources/translations/tavo_en.ts: its title key; resources/images/: its
//     toolbar image (`<name>Tab.svg`);
//   - tests/Preferences/PreferPanesTest.cpp: its row in the table, and a test of its own.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "Preferences/VxPreferViewController.h"
#include "Service/PreferTab.h"

struct PreferPane {
    PreferTab tab;
    const char* titleKey;
    QString imageName;
};

// Makes a new pane of the tab on every call, handed what it uses. The
// application's is live(), made by the wiring with the application's services.
struct PreferPaneMaker {
    std::function<std::unique_ptr<VxPreferViewController>(PreferTab tab)> make;

    static PreferPaneMaker live();
};

// Every row, in toolbar order.
const std::vector<PreferPane>& preferPanes();

// The row of the tab; every tab has one.
const PreferPane& preferPane(PreferTab tab);
