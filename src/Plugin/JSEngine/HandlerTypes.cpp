#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSEngine/Handler/ConsoleHandler.h"
#include "Plugin/JSEngine/Handler/HotKeyHandler.h"
#include "Plugin/JSEngine/Handler/MiniWindowHandler.h"
#include "Plugin/JSEngine/Handler/PopoverHandler.h"
#include "Plugin/JSEngine/Handler/MenuBarHandler.h"
#include "Plugin/JSEngine/Handler/OSHandler.h"
#include "Plugin/JSEngine/Handler/PowerManagementHandler.h"

// The modules a script can require, in lookup order. A module is added here
// once its class and resource script exist.
const std::vector<HandlerType>& handlerTypes() {
    static const std::vector<HandlerType> types{
        HandlerType::of<ConsoleHandler>(),
        HandlerType::of<HotKeyHandler>(),
        HandlerType::of<MiniWindowHandler>(),
        HandlerType::of<PopoverHandler>(),
        HandlerType::of<MenuBarHandler>(),
        HandlerType::of<OSHandler>(),
        HandlerType::of<PowerManagementHandler>(),
    };
    return types;
}
