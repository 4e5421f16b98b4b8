#include "App/Wiring/LiveModuleServices.h"

#include "DataModel/MainDB.h"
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

std::shared_ptr<const ModuleServices> liveModuleServices() {
    static const auto services = std::make_shared<const ModuleServices>(ModuleServices{
        .registry = []() -> JSPluginCenter& { return JSPluginCenter::shared(); },
        .app = []() -> VxApp& { return VxApp::shared(); },
        .appearance = []() -> AppAppearance& { return AppAppearance::shared(); },
        .database = []() -> MainDB& { return MainDB::shared(); },
        .plugins = []() -> PluginService& { return PluginService::shared(); },
        .feeds = []() -> FeedService& { return FeedService::shared(); },
        .notifications = []() -> NotificationService& { return NotificationService::shared(); },
        .menuBar = []() -> MenuBarService& { return MenuBarService::shared(); },
        .miniWindow = []() -> MiniWinService& { return MiniWinService::shared(); },
        .popovers = []() -> PopoverService& { return PopoverService::shared(); },
        .dock = []() -> DockService& { return DockService::shared(); },
    });
    return services;
}
