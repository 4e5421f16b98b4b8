#pragma once
// The writer the surface modules (menu bar, popover, mini window, Dock) hand their
// services with a script's content: the module's engine, kept as long as the registry
// holds it as its plugin's (Service/SurfaceWriter.h).
#include <memory>

#include "Service/SurfaceWriter.h"

class JSEngine;
class JSPluginCenter;

// The registry is never destroyed; the engine is held weakly, so work posted with the
// writer keeps no engine alive.
SurfaceWriter engineWriter(JSPluginCenter& registry, const std::shared_ptr<JSEngine>& engine);
