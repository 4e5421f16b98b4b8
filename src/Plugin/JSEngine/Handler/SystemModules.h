#pragma once
// Hands the os, pm and pasteboard modules the machine's services: the
// workspace's events, the appearance (from `services`), the power service and
// the clipboard (made here, on the main thread, before any plugin can ask for
// it), whose changes reach the plugins through `services`' registry. Main
// thread, before any plugin runs.
#include "Plugin/JSEngine/Handler/ModuleServices.h"

void installSystemModuleServices(const ModuleServices& services);
