#include "Preferences/VxDockViewController.h"

#include "Preferences/PreferPaneSize.h"

QWidget* VxDockViewController::loadView() { return makeEmptyPane(); }
