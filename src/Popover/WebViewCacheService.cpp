/*
 * Keeps web popover pages alive between showings, keyed by identifier, and lets them go by two
 * rules. store() evicts the least recently shown pages beyond the capacity, and a timer drops
 * pages left unused too long after release(). page() stops that waiting time for the page it
 * returns. A single timer serves all entries and is set again after each sweep.
 */
#include "Popover/WebViewCacheService.h"

#include <algorithm>

#include "Popover/PopUpWebViewController.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

// Held only by the cache, and not on screen.
bool idle(const std::shared_ptr<PopUpWebViewController>& page) {
    // Taken by reference, because a copy would itself raise the count above one.
    return page.use_count() == 1 && !(page->isViewLoaded() && page->view()->isVisible());
}

}  // namespace

WebViewCacheService::WebViewCacheService() {
    idleTimer_.setSingleShot(true);
    QObject::connect(&idleTimer_, &QTimer::timeout, [this] { dropIdlePages(); });
}

std::shared_ptr<PopUpWebViewController> WebViewCacheService::page(const QString& identifier) {
    assertMainThread();
    const auto found = cache_.find(identifier);
    if (found == cache_.end()) return nullptr;
    found->lastShown = ++showCounter_;
    // The timer is left running; if it fires, the sweep skips this page and sets the timer for the
    // others.
    found->unused.invalidate();
    return found->page;
}

void WebViewCacheService::store(const QString& identifier, std::shared_ptr<PopUpWebViewController> page) {
    assertMainThread();
    // The new page has the highest counter, so hidden older ones are evicted before it.
    cache_.insert(identifier, Entry{std::move(page), QDateTime::currentDateTime(), ++showCounter_, {}});
    evictBeyondCapacity();
}

void WebViewCacheService::release(const QString& identifier) {
    assertMainThread();
    const auto found = cache_.find(identifier);
    if (found == cache_.end()) return;
    // Only a page nobody else holds by now counts in the scheduling below, so its holder has to
    // let go first.
    found->unused.start();
    scheduleIdleDrop();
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

void WebViewCacheService::removeAll() {
    idleTimer_.stop();
    cache_.clear();
}

// A page on screen stays, even beyond the capacity: a popup holds it anyway.
void WebViewCacheService::evictBeyondCapacity() {
    while (cache_.size() > kCapacity) {
        auto oldest = cache_.end();
        for (auto entry = cache_.begin(); entry != cache_.end(); ++entry) {
            const bool shown = entry->page->isViewLoaded() && entry->page->view()->isVisible();
            // With lastShown values 5, 6 and 7 and a capacity of two, the page with 5 goes, or 6
            // if 5 is on screen.
            if (!shown && (oldest == cache_.end() || entry->lastShown < oldest->lastShown)) oldest = entry;
        }
        if (oldest == cache_.end()) return;
        logDebug(QStringLiteral("Dropped the least recently shown web page: ") + oldest.key());
        cache_.erase(oldest);
    }
}

// A page still held when its time is up waits for its next release.
void WebViewCacheService::dropIdlePages() {
    const qint64 idleMs = idleTime_.count();
    const auto expired = [&](const Entry& entry) {
        return entry.unused.isValid() && entry.unused.elapsed() >= idleMs && idle(entry.page);
    };
    for (auto entry = cache_.begin(); entry != cache_.end();) {
        if (expired(*entry)) {
            logDebug(QStringLiteral("Dropped the web page unused for a while: ") + entry.key());
            entry = cache_.erase(entry);
        } else {
            ++entry;
        }
    }
    scheduleIdleDrop();
}

// One timer, set for the page whose idle time ends first.
void WebViewCacheService::scheduleIdleDrop() {
    qint64 next = -1;
    for (const Entry& entry : std::as_const(cache_)) {
        if (!entry.unused.isValid() || !idle(entry.page)) continue;
        // With an idle time of 60000 ms, a page released 45000 ms ago leaves 15000; one already
        // past its time gives 0, never a negative interval.
        const qint64 left = std::max<qint64>(0, idleTime_.count() - entry.unused.elapsed());
        if (next < 0 || left < next) next = left;
    }
    if (next < 0) {
        idleTimer_.stop();
    } else {
        idleTimer_.start(int(next));
    }
}
