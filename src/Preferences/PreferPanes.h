#pragma once
// The panes of the preferences window, one row each in toolbar order: the tab it
// is, its title's text key, its toolbar image and how a pane is made. Adding a
// pane is adding a row (and its tab).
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
    std::function<std::unique_ptr<VxPreferViewController>()> make;
};

// Every row, in toolbar order.
const std::vector<PreferPane>& preferPanes();

// The row of the tab; every tab has one.
const PreferPane& preferPane(PreferTab tab);

// A new pane of the tab on every call.
std::unique_ptr<VxPreferViewController> makePreferPane(PreferTab tab);
