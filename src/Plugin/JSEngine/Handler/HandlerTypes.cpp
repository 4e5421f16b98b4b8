#include "Plugin/JSEngine/Handler/HandlerTypes.h"

#include "Plugin/JSEngine/Handler/CacheHandler.h"
#include "Plugin/JSEngine/Handler/ConsoleHandler.h"
#include "Plugin/JSEngine/Handler/CryptoHandler.h"
#include "Plugin/JSEngine/Handler/DockHandler.h"
#include "Plugin/JSEngine/Handler/FSHandler.h"
#include "Plugin/JSEngine/Handler/HotKeyHandler.h"
#include "Plugin/JSEngine/Handler/HttpHandler.h"
#include "Plugin/JSEngine/Handler/MenuBarHandler.h"
#include "Plugin/JSEngine/Handler/MiniWindowHandler.h"
#include "Plugin/JSEngine/Handler/NetHandler.h"
#include "Plugin/JSEngine/Handler/OSHandler.h"
#include "Plugin/JSEngine/Handler/PasteboardHandler.h"
#include "Plugin/JSEngine/Handler/PopoverHandler.h"
#include "Plugin/JSEngine/Handler/PowerManagementHandler.h"
#include "Plugin/JSEngine/Handler/PreferencesHandler.h"
#include "Plugin/JSEngine/Handler/ProcessHandler.h"
#include "Plugin/JSEngine/Handler/TavoHandler.h"
#include "Plugin/JSEngine/Handler/i18nHandler.h"

// A module is added to `handlerTypes` once its class and resource script exist.
const ModuleTable& nativeModules() {
    static const ModuleTable table{
        .root = HandlerType::of<TavoHandler>(),
        .handlerTypes =
            {
                HandlerType::of<ConsoleHandler>(),
                HandlerType::of<HttpHandler>(),
                HandlerType::of<CryptoHandler>(),
                HandlerType::of<PowerManagementHandler>(),
                HandlerType::of<OSHandler>(),
                HandlerType::of<FSHandler>(),
                HandlerType::of<PreferencesHandler>(),
                HandlerType::of<ProcessHandler>(),
                HandlerType::of<HotKeyHandler>(),
                HandlerType::of<CacheHandler>(),
                HandlerType::of<MiniWindowHandler>(),
                HandlerType::of<PopoverHandler>(),
                HandlerType::of<MenuBarHandler>(),
                HandlerType::of<i18nHandler>(),
                HandlerType::of<NetHandler>(),
                HandlerType::of<PasteboardHandler>(),
                HandlerType::of<DockHandler>(),
            },
    };
    return table;
}
