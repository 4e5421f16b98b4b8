#pragma once
// The application's services as the native modules see them.
#include <memory>

#include "Plugin/JSEngine/Handler/ModuleServices.h"

// One set for the process: each member reaches the service's accessor when called,
// so a service is still made on first use. The machine's facilities that must be
// made on the main thread (workspace events, power sources, the clipboard) are not
// in it: tests that use this set get none of them.
std::shared_ptr<const ModuleServices> liveModuleServices();

// The set the application installs: the live set with the machine's facilities,
// made now; the clipboard's changes reach the plugins from now on. Main thread,
// once, before any plugin runs.
std::shared_ptr<const ModuleServices> applicationModuleServices();
