#include "App/Wiring/LiveModuleServices.h"

#include "App/Wiring/SharedInstance.h"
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
    });
    return services;
}
