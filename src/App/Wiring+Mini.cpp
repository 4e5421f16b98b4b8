// The mini window takes the application's services from here.
#include "MenuBar/MainMenuItems.h"
#include "MenuBar/PluginContextMenu.h"
#include "Mini/MiniMainViewController.h"
#include "Mini/MiniMainViewModel.h"
#include "Mini/MiniRowActions.h"
#include "Mini/MiniRowSources.h"
#include "Platform/XdgOpen.h"
#include "Popover/PopoverServices.h"
#include "Service/AppSearchService.h"
#include "Service/CalculateService.h"
#include "Service/HotKeyService.h"
#include "Service/ImageCache.h"
#include "Service/LanguageService.h"
#include "Service/MiniWinService.h"
#include "Service/PasteboardService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Service/VxApp.h"
#include "Service/WebSearchService.h"
#include "Util/NotificationCenter.h"
#include "Util/UserDefaults.h"

// Every caller shares one read-only set, built on the first call. The icon cache uses shared_ptr's
// aliasing form with an empty owner: the pointer leads to the cache, but dropping the last copy
// deletes nothing.
std::shared_ptr<const MiniRowSources> MiniRowSources::live() {
    static const auto sources = std::make_shared<const MiniRowSources>(MiniRowSources{
        PopoverService::shared().popoverUpdated.asObservable(),
        [](const QString& identifier) { return PopoverService::shared().hasContent(identifier); },
        [](const QString& key) { return ImageCache::shared().image(key); },
        [](const QString& key) { return ImageCache::shared().filePathOf(key); },
        // The one memo, never destroyed: handed on without ownership.
        std::shared_ptr<PluginIconCache>(std::shared_ptr<void>(), &PluginIconCache::shared()),
    });
    return sources;
}

// Two functions over the same stored flag: the first reads whether the hint is still due, the
// second clears it and saves, so that the first answers false from then on.
MiniMainViewController::SettingsHint MiniMainViewController::SettingsHint::live() {
    return {
        [] { return VxApp::shared().appInfo().highlightMainContextMenuAtFirstRun; },
        [] {
            VxApp& app = VxApp::shared();
            // This is a copy, so changing the flag has no effect until setAppInfo puts the whole
            // record back. Saving has to come after that, or the old flag would be written.
            AppInfo info = app.appInfo();
            info.highlightMainContextMenuAtFirstRun = false;
            app.setAppInfo(info);
            // The outcome of the save is passed on to the caller.
            return app.saveAppInfo();
        },
    };
}

// Made anew on each call. The functions look up their services when they run, while the paste
// history observable, the popover services and the settings hint are taken right here. The order
// must follow the fields: neighbours of the same shape, such as switching and restoring the input
// source, could be swapped without a compile error. The leading "::" on mainMenuItems picks the
// function at global scope over any class member of that name.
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
        PopoverServices::live(),
        [](QObject* parent) { return ::mainMenuItems(MenuServices::live(), parent); },
        [] { return heldHotKeyChoice<PasteHistoryHotKey>(HotKeyService::shared()); },
        SettingsHint::live(),
        NotificationCenter::defaultCenter(),
    };
}

// App search and calculation are split into a question and an answer: the functions that take the
// text hand nothing back, and results come through `appsUpdated` and `result`. Both observables
// therefore belong with the function next to them. The row actions and row sources are the shared
// sets, so each model made from here uses the same ones. Values are positional, as in the other
// sets.
MiniMainViewModel::Sources MiniMainViewModel::Sources::live() {
    return {
        MiniWinService::shared().miniWinUpdated.asObservable(),
        [] { return MiniWinService::shared().allMiniWinData(); },
        [](const QString& identifier, qint64 index) { return MiniWinService::shared().moveMiniWin(identifier, index); },
        AppSearchService::shared().appsUpdated.asObservable(),
        [](const QString& terms) { AppSearchService::shared().search(terms); },
        [](const MDSearchItem& item) { return AppSearchService::shared().icon(item); },
        CalculateService::shared().result.asObservable(),
        [](const QString& text) { CalculateService::shared().calc(text); },
        PasteboardService::shared().cachedHistory.asObservable(),
        PluginService::shared().pluginUpdateList.asObservable(),
        [] { return WebSearchService::shared().currentSearchEngine(); },
        {MiniRowActions::live(), MiniRowSources::live()},
        [] { VxApp::shared().hideMiniWindow(); },
        NotificationCenter::defaultCenter(),
        UserDefaults::standard(),
    };
}

// One read-only set for all callers, like the row sources. Launching an app hands its outcome back
// to the row. Opening a link does not: openWithDesktop gets no callback here, so a row learns
// nothing about a link the desktop did not take. The context menu function fetches the menu
// services only when a menu is asked for, so making this set does not build them.
std::shared_ptr<const MiniRowActions> MiniRowActions::live() {
    static const auto actions = std::make_shared<const MiniRowActions>(MiniRowActions{
        [](const QString& text) { PasteboardService::shared().copy(text); },
        [](const QString& text) { VxApp::shared().showToast(text); },
        [](const QUrl& url) { openWithDesktop(url); },
        [](const MDSearchItem& item) { return AppSearchService::shared().launch(item); },
        [](const SearchItem& item) { WebSearchService::shared().search(item); },
        [](const QList<WPasteboard>& items) { PasteboardService::shared().paste(items); },
        [](const QString& identifier, const OptionalMenuItems& optional, QMenu* menu) {
            return generalPluginContextMenuItems(MenuServices::live(), identifier, optional, menu);
        },
        NotificationCenter::defaultCenter(),
    });
    // Returns another owner of the same set; the static pointer keeps it alive when the callers
    // let go of theirs.
    return actions;
}
