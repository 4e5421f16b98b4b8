/*
 * Builds the table of native modules an engine is set up with: one root entry and a list of the
 * others. Each entry pairs a handler class with the one `services` object passed in, so what the
 * modules reach through it, such as the registry, is shared between them. A class left out of the
 * table cannot be found through it, even if it compiles.
 */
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
ModuleTable nativeModules(const std::shared_ptr<const ModuleServices>& services) {
    // The root stands apart from the list and is not repeated in it. The list keeps lookup order,
    // so a new entry's place matters if two names could match. CryptoHandler is a plain
    // ScriptModule, not a ServedModule, yet is entered by the same call as the rest.
    return {
        .root = HandlerType::of<TavoHandler>(services),
        .handlerTypes =
            {
                HandlerType::of<ConsoleHandler>(services),
                HandlerType::of<HttpHandler>(services),
                HandlerType::of<CryptoHandler>(services),
                HandlerType::of<PowerManagementHandler>(services),
                HandlerType::of<OSHandler>(services),
                HandlerType::of<FSHandler>(services),
                HandlerType::of<PreferencesHandler>(services),
                HandlerType::of<ProcessHandler>(services),
                HandlerType::of<HotKeyHandler>(services),
                HandlerType::of<CacheHandler>(services),
                HandlerType::of<MiniWindowHandler>(services),
                HandlerType::of<PopoverHandler>(services),
                HandlerType::of<MenuBarHandler>(services),
                HandlerType::of<i18nHandler>(services),
                HandlerType::of<NetHandler>(services),
                HandlerType::of<PasteboardHandler>(services),
                HandlerType::of<DockHandler>(services),
            },
    };
}
