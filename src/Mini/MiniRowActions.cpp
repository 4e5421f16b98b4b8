/*
 * Connects row actions to the application's shared services, each looked up when its action runs,
 * not when the set is made.
 */
#include "Mini/MiniRowActions.h"

#include <QDesktopServices>

#include "Service/AppSearchService.h"
#include "Service/PasteboardService.h"
#include "Service/VxApp.h"
#include "Service/WebSearchService.h"

std::shared_ptr<const MiniRowActions> MiniRowActions::live() {
    // Callbacks match the struct's fields by position. The first two share a signature, so
    // swapping them would still compile.
    static const auto actions = std::make_shared<const MiniRowActions>(MiniRowActions{
        [](const QString& text) { PasteboardService::shared().copy(text); },
        [](const QString& text) { VxApp::shared().showToast(text); },
        [](const QUrl& url) { QDesktopServices::openUrl(url); },
        [](const MDSearchItem& item) { return AppSearchService::shared().launch(item); },
        [](const SearchItem& item) { WebSearchService::shared().search(item); },
        [](const QList<WPasteboard>& items) { PasteboardService::shared().paste(items); },
    });
    return actions;
}
