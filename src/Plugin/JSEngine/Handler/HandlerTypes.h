#pragma once
// The native modules of this application, handed to every engine at set-up.
#include <memory>

#include "Plugin/JSEngine/Handler/ModuleServices.h"
#include "Plugin/JSEngine/ModuleTable.h"

// The root module `tavo` and, in lookup order, the modules a script can require;
// each module made from the table acts on `services`.
ModuleTable nativeModules(const std::shared_ptr<const ModuleServices>& services);
