/*
 * Lists the modules in one table, each entry made from a handler class by HandlerType::of. Callers
 * get a const reference to the same vector on every call, so they share it and cannot alter it
 * through that reference.
 */
#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSEngine/Handler/CacheHandler.h"
#include "Plugin/JSEngine/Handler/ConsoleHandler.h"
#include "Plugin/JSEngine/Handler/CryptoHandler.h"
#include "Plugin/JSEngine/Handler/FSHandler.h"
#include "Plugin/JSEngine/Handler/HotKeyHandler.h"
#include "Plugin/JSEngine/Handler/HttpHandler.h"
#include "Plugin/JSEngine/Handler/MiniWindowHandler.h"
#include "Plugin/JSEngine/Handler/PopoverHandler.h"
#include "Plugin/JSEngine/Handler/PreferencesHandler.h"
#include "Plugin/JSEngine/Handler/ProcessHandler.h"
#include "Plugin/JSEngine/Handler/MenuBarHandler.h"

// The modules a script can require, in lookup order. A module is added here
// once its class and resource script exist.
const std::vector<HandlerType>& handlerTypes() {
    // Built on the first call; if several threads arrive together, one builds it and the others
    // wait. An entry's position counts, since one placed earlier is looked up earlier.
    static const std::vector<HandlerType> types{
        HandlerType::of<ConsoleHandler>(),
        HandlerType::of<HttpHandler>(),
        HandlerType::of<CryptoHandler>(),
        HandlerType::of<FSHandler>(),
        HandlerType::of<PreferencesHandler>(),
        HandlerType::of<ProcessHandler>(),
        HandlerType::of<HotKeyHandler>(),
        HandlerType::of<CacheHandler>(),
        HandlerType::of<MiniWindowHandler>(),
        HandlerType::of<PopoverHandler>(),
        HandlerType::of<MenuBarHandler>(),
    };
    return types;
}
