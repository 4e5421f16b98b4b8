// The application's services as the state object's sources.
#include "Mini/MiniMainViewModel.h"
#include "Service/AppSearchService.h"
#include "Service/CalculateService.h"
#include "Service/MiniWinService.h"
#include "Service/PasteboardService.h"
#include "Service/PluginService.h"
#include "Service/WebSearchService.h"

namespace {

// Width and height asked of an application's icon; QIcon may return a smaller pixmap but does not
// enlarge one.
constexpr int kAppIconPixels = 64;

}  // namespace

// The values are matched to the fields of Sources by position, so their order here must follow the
// declaration. The lambdas capture nothing and look up the shared service on each call.
MiniMainViewModel::Sources MiniMainViewModel::Sources::live() {
    return {
        MiniWinService::shared().miniWinUpdated.asObservable(),
        [] { return MiniWinService::shared().allMiniWinData(); },
        [](const QString& identifier, qint64 index) { return MiniWinService::shared().moveMiniWin(identifier, index); },
        AppSearchService::shared().appsUpdated.asObservable(),
        [](const QString& terms) { AppSearchService::shared().search(terms); },
        [](const MDSearchItem& item) {
            const QIcon icon = AppSearchService::shared().icon(item);
            // A missing icon becomes a null image, so users of appIcon can test for it with
            // isNull.
            return icon.isNull() ? QImage() : icon.pixmap(kAppIconPixels, kAppIconPixels).toImage();
        },
        CalculateService::shared().result.asObservable(),
        [](const QString& text) { CalculateService::shared().calc(text); },
        PasteboardService::shared().cachedHistory.asObservable(),
        PluginService::shared().pluginUpdateList.asObservable(),
        [] { return WebSearchService::shared().currentSearchEngine(); },
    };
}
