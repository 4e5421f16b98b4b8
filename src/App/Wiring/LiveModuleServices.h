#pragma once
// The application's services as the native modules see them.
#include <memory>

#include "Plugin/JSEngine/Handler/ModuleServices.h"

// One set for the process: each member reaches the service's accessor when called,
// so a service is still made on first use.
std::shared_ptr<const ModuleServices> liveModuleServices();
