#include "Preferences/VxMenuBarViewController.h"

#include "Preferences/PreferPaneSize.h"

QWidget* VxMenuBarViewController::loadView() { return makeEmptyPane(); }
