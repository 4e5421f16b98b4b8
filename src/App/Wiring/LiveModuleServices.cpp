/*
 * Builds the set of functions through which the native modules reach the application's services.
 * One shared const set of accessors serves the process; the application's own set starts as a copy
 * of it, gains workspace, power and clipboard accessors, and has clipboard changes forwarded to
 * the plugin registry.
 */
#include "App/Wiring/LiveModuleServices.h"

#include <QLocale>

#include "App/Wiring/SharedInstance.h"
#include "DataModel/MainDB.h"
#include "Platform/Clipboard.h"
#include "Platform/IOPMService.h"
#include "Plugin/JSEngine/Handler/PasteboardHandler.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Service/AppAppearance.h"
#include "Service/DockService.h"
#include "Service/FeedService.h"
#include "Service/MenuBarService.h"
#include "Service/MiniWinService.h"
#include "Service/NotificationService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Service/VxApp.h"
#include "Service/WorkspaceEvents.h"
#include "Util/NotificationCenter.h"
#include "Util/UserDefaults.h"

std::shared_ptr<const ModuleServices> liveModuleServices() {
    static const auto services = std::make_shared<const ModuleServices>(ModuleServices{
        .registry = &sharedInstance<JSPluginCenter>,
        .app = &sharedInstance<VxApp>,
        .appearance = &sharedInstance<AppAppearance>,
        .database = &sharedInstance<MainDB>,
        .plugins = &sharedInstance<PluginService>,
        .feeds = &sharedInstance<FeedService>,
        .notifications = &sharedInstance<NotificationService>,
        .menuBar = &sharedInstance<MenuBarService>,
        .miniWindow = &sharedInstance<MiniWinService>,
        .popovers = &sharedInstance<PopoverService>,
        .dock = &sharedInstance<DockService>,
        .notificationCenter = &NotificationCenter::defaultCenter,
        .settings = &UserDefaults::standard,
        .systemFiles = [] { return SystemFiles(); },
        .uiLanguages = [] { return QLocale::system().uiLanguages(); },
    });
    return services;
}

std::shared_ptr<const ModuleServices> applicationModuleServices() {
    // Made here, on the main thread, for the life of the process.
    static const auto workspace = std::make_shared<WorkspaceEvents>();
    // Held by a plain pointer that is never deleted, so it is not destroyed with the statics at
    // exit.
    static auto* power = new IOPMService(NotificationCenter::defaultCenter());
    Clipboard& clipboard = generalClipboard();
    // A copy, because the shared set is const and stays without the three facilities added below.
    ModuleServices services = *liveModuleServices();
    // The result is dropped on purpose: the call makes the service on this thread, where the
    // accessor alone would leave that to its first caller.
    services.appearance();  // the os module reads it from script threads
    services.workspace = []() -> WorkspaceEvents& { return *workspace; };
    services.power = []() -> IOPMService& { return *power; };
    services.clipboard = [&clipboard]() -> Clipboard& { return clipboard; };
    // For the life of the process, as the clipboard's.
    forwardClipboardChanges(clipboard, services.registry());
    // A second call would return another set and forward the clipboard again.
    return std::make_shared<const ModuleServices>(std::move(services));
}
