/*
 * Starts plugin feed downloads on one dedicated thread, created on the first request, and supplies
 * the limits they run under.
 */
#include "Feed/FeedFetcher.h"

#include <QNetworkAccessManager>
#include <QThread>

namespace {

// The thread every plugin feed is read on, with its access manager; kept for the whole process.
struct FeedNetwork {
    QThread thread;
    QNetworkAccessManager* network = nullptr;  // lives on `thread`
};

FeedNetwork& feedNetwork() {
    // Allocated and never deleted, because destroying a QThread that is still running aborts the
    // program.
    static FeedNetwork* made = [] {
        auto* feeds = new FeedNetwork();
        feeds->thread.setObjectName(QStringLiteral("app.tavo.feed.network"));
        feeds->network = new QNetworkAccessManager();
        // The manager must be used on the thread it belongs to, so it is moved there before the
        // first request.
        feeds->network->moveToThread(&feeds->thread);
        feeds->thread.start();
        return feeds;
    }();
    return *made;
}

}  // namespace

WebFetchRules feedRules(qint64 maxBytes) {
    return {.maxBytes = maxBytes,
            .tooLarge = tooLargeFailure(QStringLiteral("feed"), maxBytes),
            .silenceTimeoutMs = kFeedTimeoutMs,
            .deadlineMs = kFeedDeadlineMs,
            .httpsOnly = false};
}

void fetchFeedDocument(const QUrl& url, FetchDone done) {
    FeedNetwork& feeds = feedNetwork();
    // Queued on the manager's thread, so the caller returns at once; the address and callback are
    // captured by copy because they outlive this call.
    QMetaObject::invokeMethod(feeds.network,
                              [&feeds, url, done] { startDocumentFetch(*feeds.network, url, feedRules(), done); });
}
