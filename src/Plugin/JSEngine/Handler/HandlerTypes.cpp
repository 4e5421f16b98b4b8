#include "Plugin/JSEngine/Handler/HandlerTypes.h"

#include "Plugin/JSEngine/Handler/ConsoleHandler.h"
#include "Plugin/JSEngine/Handler/HotKeyHandler.h"
#include "Plugin/JSEngine/Handler/MenuBarHandler.h"
#include "Plugin/JSEngine/Handler/MiniWindowHandler.h"
#include "Plugin/JSEngine/Handler/PopoverHandler.h"
#include "Plugin/JSEngine/Handler/TavoHandler.h"

// A module is added to `handlerTypes` once its class and resource script exist.
const ModuleTable& nativeModules() {
    static const ModuleTable table{
        .root = HandlerType::of<TavoHandler>(),
        .handlerTypes =
            {
                HandlerType::of<ConsoleHandler>(),
                HandlerType::of<HotKeyHandler>(),
                HandlerType::of<MiniWindowHandler>(),
                HandlerType::of<PopoverHandler>(),
                HandlerType::of<MenuBarHandler>(),
            },
    };
    return table;
}
