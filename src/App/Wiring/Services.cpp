// The accessors of the services (and of the engine registry) that use other services
// or the process's settings, notifications and clipboard: each makes its service
// once, on first use, and hands it what it uses, so that no service reaches for
// those itself. Services that use none keep their accessor beside them.
#include <QCoreApplication>
#include <QDateTime>

#include "App/Wiring/SharedInstance.h"
#include "DataModel/MainDB.h"
#include "Platform/ActiveWindow.h"
#include "Platform/ChildProcesses.h"
#include "Platform/Clipboard.h"
#include "Platform/DesktopNotifications.h"
#include "Platform/HotKeyRegistry.h"
#include "Platform/KeyboardLayouts.h"
#include "Platform/PasteKeystroke.h"
#include "Platform/XdgOpen.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Service/AppAppearance.h"
#include "Service/AppInfo.h"
#include "Service/AppSearchService.h"
#include "Service/DockService.h"
#include "Service/HotKeyService.h"
#include "Service/ImageCache.h"
#include "Service/LanguageService.h"
#include "Service/MenuBarService.h"
#include "Service/MessageService.h"
#include "Service/MiniWinService.h"
#include "Service/NotificationService.h"
#include "Service/PasteboardService.h"
#include "Service/PictureCache.h"
#include "Service/PluginConsoleData.h"
#include "Service/PluginIconCache.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Service/VxApp.h"
#include "Service/WebSearchService.h"
#include "Util/HostThreads.h"
#include "Util/Log.h"
#include "Util/NotificationCenter.h"
#include "Util/Path.h"
#include "Util/PictureDecodePool.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"
#include "Util/UserDefaults.h"

namespace {

// The services in their start order; each starts once the one before it has.
std::vector<ServiceSetup> serviceStartOrder() {
    const auto done = [] { return rx::Observable<bool>::just(true); };
    return {
        [] { return PluginService::shared().setup(); },
        [] { return NotificationService::shared().setup(); },
        [done] {
            HotKeyService::shared().installGlobalToggleHotkeyObserver();
            return done();
        },
        [] { return MiniWinService::shared().setup(); },
        [done] {
            PopoverService::shared();
            return done();
        },
        [] { return MenuBarService::shared().setup(); },
        [] { return DockService::shared().setup(); },
        [] { return MessageService::shared().setup(); },
        [] { return AppSearchService::shared().setup(); },
        [] { return PasteboardService::shared().setup(); },
    };
}

}  // namespace

JSPluginCenter& JSPluginCenter::shared() {
    // Never destroyed: engines may still be running while the process exits.
    static auto* center = [] {
        auto* made = new JSPluginCenter(NotificationCenter::defaultCenter());
        HostThreads::onEnd([made] { made->removeAllEngines(); });
        return made;
    }();
    return *center;
}

VxApp& VxApp::shared() {
    // Lives for the whole process, never released.
    static VxApp* app = new VxApp({
        AppAppearance::shared(),
        AppInfoStore::shared(),
        &sharedInstance<PluginService>,
        &sharedInstance<HotKeyService>,
        &sharedInstance<NotificationService>,
        &sharedInstance<JSPluginCenter>,
        &sharedInstance<ReportingClient>,
        &sharedInstance<ChildProcesses>,
        &generalClipboard,
        &UserDefaults::standard,
        &NotificationCenter::defaultCenter,
        serviceStartOrder(),
    });
    return *app;
}

PluginService& PluginService::shared() {
    // Lives for the whole process. The surface services are reached when data is
    // cleared, not here: they are made with this service.
    static PluginService* service = new PluginService({
        MainDB::shared(),
        JSPluginCenter::shared(),
        AppInfoStore::shared(),
        [] { return VxApp::shared().upgradedAtLaunchPluginList(); },
        [](const QStringList& identifiers) {
            DockService::shared().clearData(identifiers);
            MenuBarService::shared().clearData(identifiers);
            MiniWinService::shared();  // made here so it observes the reload; its items stay
            PopoverService::shared().clearData(identifiers);
        },
        ChildProcesses::shared(),
        [](const QString& identifier) { PopoverService::shared().closePopover(identifier); },
        [](const QString& identifier, int place) { return MiniWinService::shared().moveMiniWin(identifier, place); },
        &sharedInstance<VxApp>,
        &sharedInstance<PluginConsoleData>,
        NotificationCenter::defaultCenter(),
    });
    return *service;
}

DockService& DockService::shared() {
    static DockService* service = new DockService({
        PluginService::shared(),
        UserDefaults::standard(),
        AppAppearance::shared().isDarkMode,
        [](const std::optional<WDock>& data) { VxApp::shared().showDockTile(data); },
        [](bool shown) { shown ? VxApp::shared().showDockIcon() : VxApp::shared().hideDockIcon(); },
    });
    return *service;
}

MenuBarService& MenuBarService::shared() {
    static MenuBarService* service = new MenuBarService(
        {PluginService::shared(), PopoverService::shared(), [] { VxApp::shared().toggleMiniWindow(); },
         NotificationCenter::defaultCenter(), UserDefaults::standard()});
    return *service;
}

MiniWinService& MiniWinService::shared() {
    // Never destroyed: script threads may still call in while the process exits.
    static auto* service = [] {
        auto* made = new MiniWinService({PluginService::shared(), JSPluginCenter::shared(), MainDB::shared()});
        made->setOnboardingSource([] { return PluginService::shared().onboardingLists(); });
        return made;
    }();
    return *service;
}

HotKeyService& HotKeyService::shared() {
    static auto* service = new HotKeyService({makeHotKeyRegistry(), UserDefaults::standard()});
    return *service;
}

LanguageService& LanguageService::shared() {
    static LanguageService service(makeKeyboardLayouts(), UserDefaults::standard());
    return service;
}

WebSearchService& WebSearchService::shared() {
    static auto* service =
        new WebSearchService({[] { return preferString(UserDefaults::standard(), PreferKey::searchEngine); },
                              [](const QString& value) {
                                  if (!setPrefer(UserDefaults::standard(), PreferKey::searchEngine, value))
                                      logError(QStringLiteral("The search engine could not be saved."));
                              }},
                             [](const QUrl& url) { return openWithDesktop(url); });
    return *service;
}

NotificationService& NotificationService::shared() {
    static NotificationService* service = new NotificationService({DesktopNotifications::shared()});
    return *service;
}

PopoverService& PopoverService::shared() {
    static PopoverService* service = new PopoverService({PluginService::shared()});
    return *service;
}

PictureCache& PictureCache::shared() {
    // Never destroyed: decodes still under way at the end post to it. The clipboard history's
    // whole pictures are kept in it too: room for them beside the icons and row pictures.
    static PictureCache* cache = new PictureCache(PictureDecodePool::shared(), 2 * PictureCache::kDefaultLimitKiB);
    return *cache;
}

ImageCache& ImageCache::shared() {
    static ImageCache* cache = [] {
        auto* made = new ImageCache((Path::cacheRoot() + QStringLiteral("images")).string(), PictureCache::shared());
        // The shared cache is never destroyed: writes still queued when the application
        // object goes would otherwise run into Qt's teardown (image plugins unloading).
        qAddPostRoutine([] { cache->disk_.waitForDone(); });
        return made;
    }();
    return *cache;
}

PluginIconCache& PluginIconCache::shared() {
    static PluginIconCache* icons = new PluginIconCache(NotificationCenter::defaultCenter(), PictureCache::shared());
    return *icons;
}

PasteboardService& PasteboardService::shared() {
    static PasteboardService* service =
        new PasteboardService({generalClipboard(), makeActiveWindowMonitor(), makePasteKeystroke(),
                               ImageCache::shared(), [] { return QDateTime::currentDateTimeUtc(); },
                               NotificationCenter::defaultCenter(), PictureDecodePool::shared()});
    return *service;
}
