#include "Preferences/VxPluginsViewController.h"

#include "Preferences/PreferPaneSize.h"

QWidget* VxPluginsViewController::loadView() { return makeEmptyPane(); }
