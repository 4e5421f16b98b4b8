#include "Popover/WebViewCacheService.h"

#include <QCoreApplication>

#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Popover/PopUpWebViewController.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

WebViewCacheService& WebViewCacheService::shared() {
    static WebViewCacheService service;
    return service;
}

std::shared_ptr<PopUpWebViewController> WebViewCacheService::page(const QString& identifier) {
    assertMainThread();
    const auto found = cache_.find(identifier);
    if (found == cache_.end()) return nullptr;
    found->lastShown = ++showCounter_;
    return found->page;
}

void WebViewCacheService::store(const QString& identifier, std::shared_ptr<PopUpWebViewController> page) {
    assertMainThread();
    cache_.insert(identifier, Entry{std::move(page), QDateTime::currentDateTime(), ++showCounter_});
    evictBeyondCapacity();
}

std::optional<QDateTime> WebViewCacheService::cacheTime(const QString& identifier) const {
    const auto found = cache_.find(identifier);
    if (found == cache_.end()) return std::nullopt;
    return found->cacheTime;
}

void WebViewCacheService::drop(const QString& identifier) {
    postToMain([this, identifier] {
        if (cache_.remove(identifier) > 0) logDebug(QStringLiteral("Dropped the cached web page of ") + identifier);
    });
}

void WebViewCacheService::removeAll() { cache_.clear(); }

// A page on screen stays, even beyond the capacity: a popup holds it anyway.
void WebViewCacheService::evictBeyondCapacity() {
    while (cache_.size() > kCapacity) {
        auto oldest = cache_.end();
        for (auto entry = cache_.begin(); entry != cache_.end(); ++entry) {
            const bool shown = entry->page->isViewLoaded() && entry->page->view()->isVisible();
            if (!shown && (oldest == cache_.end() || entry->lastShown < oldest->lastShown)) oldest = entry;
        }
        if (oldest == cache_.end()) return;
        logDebug(QStringLiteral("Dropped the least recently shown web page: ") + oldest.key());
        cache_.erase(oldest);
    }
}

void WebViewCacheService::install() {
    JSPluginCenter::shared().setWebViewCacheDropper(
        [](const QString& identifier) { WebViewCacheService::shared().drop(identifier); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { WebViewCacheService::shared().removeAll(); });
}
