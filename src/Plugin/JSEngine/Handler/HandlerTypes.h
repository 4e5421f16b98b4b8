#pragma once
// The native modules of this application, handed to every engine at set-up.
#include "Plugin/JSEngine/ModuleTable.h"

// The root module `tavo` and, in lookup order, the modules a script can require.
const ModuleTable& nativeModules();
