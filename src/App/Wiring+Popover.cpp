// The popovers take the application's services from here; the popovers' own
// helpers (row pictures, kept web pages, web views) are made here once.
#include <QCoreApplication>

#include "MenuBar/PluginContextMenu.h"
#include "Platform/XdgOpen.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Popover/PopUpImageLoader.h"
#include "Popover/PopoverServices.h"
#include "Popover/WebPageViewMaker.h"
#include "Popover/WebViewCacheService.h"
#include "Service/AppAppearance.h"
#include "Service/ImageCache.h"
#include "Service/PasteboardService.h"
#include "Service/PictureCache.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Service/VxApp.h"
#include "Util/NotificationCenter.h"
#include "Util/PictureDecodePool.h"

namespace {

// The engine registry drops a plugin's kept page through the cache, and the
// cache empties at quit, before the web engine's profile goes.
WebViewCacheService* makeWebPages() {
    static WebViewCacheService pages;
    JSPluginCenter::shared().setWebViewCacheDropper([](const QString& identifier) { pages.drop(identifier); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { pages.removeAll(); });
    return &pages;
}

}  // namespace

// Kept for the whole process: its helpers hold widgets, which may not be freed once the
// application object has gone, and their processes end with the application.
WebPageViewMaker& WebPageViewMaker::live() {
    static auto* webViews = new WebPageViewMaker(programFolder());
    return *webViews;
}

std::shared_ptr<const PopoverServices> PopoverServices::live() {
    static auto* rowImages = new PopUpImageLoader(PictureCache::shared());
    static const auto services = std::make_shared<const PopoverServices>(PopoverServices{
        .content = [](const QString& identifier) { return PopoverService::shared().content(identifier); },
        .popoverUpdated = PopoverService::shared().popoverUpdated.asObservable(),
        .sandboxed = [](const QString& path,
                        const QString& identifier) { return PluginService::shared().sandboxed(path, identifier); },
        .reloadPlugin =
            [](const QString& identifier) { return PluginService::shared().reloadAndRunPlugin(identifier); },
        .darkMode = AppAppearance::shared().isDarkMode.asObservable(),
        .appearance = currentAppearance,
        .pluginMenuItems =
            [](const QString& identifier, const OptionalMenuItems& optional, QMenu* menu) {
                return generalPluginContextMenuItems(MenuServices::live(), identifier, optional, menu);
            },
        .webPageActions =
            {
                [](const QString& text) { PasteboardService::shared().copy(text); },
                [](const QUrl& url) { return openWithDesktop(url); },
                [](const QString& text) { VxApp::shared().showToast(text); },
            },
        .imageCache = &ImageCache::shared(),
        .rowImages = rowImages,
        .webPages = makeWebPages(),
        .webViews = &WebPageViewMaker::live(),
        .pictureDecoding = &PictureDecodePool::shared(),
        .notifications = &NotificationCenter::defaultCenter(),
    });
    return services;
}
