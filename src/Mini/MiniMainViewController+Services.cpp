// The application's services behind the main view.
#include "Mini/MiniMainViewController.h"
#include "Service/LanguageService.h"
#include "Service/PasteboardService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Service/VxApp.h"

// Builds the services the running application uses. The entries are positional, so their order has
// to follow the field order of Services. The clipboard history is the one entry fetched here, as
// an observable; the others are functions that look up their shared service anew on each call.
MiniMainViewController::Services MiniMainViewController::Services::live() {
    return {
        [] { return PasteboardService::shared().currentPasteboardString(); },
        [](int minutes) { PasteboardService::shared().clear(minutes); },
        PasteboardService::shared().cachedHistory.asObservable(),
        [](const QString& identifier) { return PluginService::shared().reloadAndRunPlugin(identifier); },
        [] { LanguageService::shared().switchInputSourceForSearch(); },
        [] { LanguageService::shared().restoreInputSource(); },
        [] { VxApp::shared().showPreferences(PreferTab::plugins); },
        [] { return QDateTime::currentDateTimeUtc(); },
        [](const QString& identifier) { return PopoverService::shared().content(identifier); },
    };
}
