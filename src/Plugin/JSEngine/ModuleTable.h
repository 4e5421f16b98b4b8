#pragma once
// The native modules an engine offers its script, handed to it at set-up. The
// engine names no module itself: the table is filled above the services
// (Handler/HandlerTypes.cpp) and installed once in the engine registry.
#include <QString>
#include <vector>

#include "Plugin/JSEngine/Handler.h"

struct ModuleTable {
    // Bound as a global under its own name before the script runs; its
    // resource script is loaded with it. Not requirable.
    HandlerType root;
    // What a script can require, in lookup order.
    std::vector<HandlerType> handlerTypes;

    // The first row of `handlerTypes` whose name equals `name` exactly.
    const HandlerType* handlerType(const QString& name) const;
};
