// The menus take the application's services from here.
#include "MenuBar/MenuServices.h"
#include "Service/HotKeyService.h"
#include "Service/MenuBarService.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Util/NotificationCenter.h"
#include "Util/PictureDecodePool.h"

// Built on the first call and then the same object for every caller, so the reference stays good
// until static objects are destroyed at exit. The values are positional and must follow the order
// of the fields in MenuServices.
const MenuServices& MenuServices::live() {
    static const MenuServices services{VxApp::shared(),
                                       PluginService::shared(),
                                       MenuBarService::shared(),
                                       HotKeyService::shared(),
                                       NotificationCenter::defaultCenter(),
                                       currentAppearance,
                                       PictureDecodePool::shared()};
    return services;
}
