/*
 * Turns a feed address into one RssChannel or one error. On subscription parseRssFeed checks the
 * address and starts the fetch; the fetched document then goes to the service's pool, where
 * readFetched parses it and deliver answers the subscriber. The fetch function is the state that
 * threads share, guarded by mutex_.
 */
#include "Service/FeedService.h"

#include "Feed/RssParser.h"
#include "Util/Log.h"

namespace {

const QString kFailurePrefix = QStringLiteral("Parse RSS Feed failed: ");

// A feed of another kind gets its own message without the prefix; the last branch relies on
// FeedParseFailure being the one alternative left.
void deliver(const rx::EmitterPtr<RssChannel>& emitter, const RssParseResult& result) {
    if (const auto* channel = std::get_if<RssChannel>(&result)) {
        logDebug(
            QStringLiteral("Feed: %1, %2 items").arg(channel->title.value_or(QString())).arg(channel->items.size()));
        emitter->onNext(*channel);
        emitter->onCompleted();
    } else if (std::holds_alternative<OtherFeedKind>(result)) {
        emitter->onError(VxError::app(QStringLiteral("Not a RSS Feed.")));
    } else {
        emitter->onError(VxError::app(kFailurePrefix + std::get<FeedParseFailure>(result).description));
    }
}

void readFetched(const FetchResult& fetched, const rx::EmitterPtr<RssChannel>& emitter) {
    if (fetched.error) {
        emitter->onError(VxError::app(kFailurePrefix + *fetched.error));
        return;
    }
    deliver(emitter, parseRssDocument(fetched.body));
}

}  // namespace

FeedService& FeedService::shared() {
    // Never released: a read in progress at exit must not hold up the process.
    static const auto* service = new std::shared_ptr<FeedService>(std::make_shared<FeedService>());
    return **service;
}

FeedService::FeedService(Fetch fetch) : fetch_(std::move(fetch)) {
    parseQueue_.setObjectName(QStringLiteral("app.tavo.feed"));
}

// Waits for parses already queued; a document that arrives later finds the weak reference empty
// and is dropped.
FeedService::~FeedService() { parseQueue_.waitForDone(); }

void FeedService::setFetch(Fetch fetch) {
    std::lock_guard lock(mutex_);
    fetch_ = std::move(fetch);
}

// Hands out a copy, so that the fetch runs without the lock and setFetch never waits for a server.
FeedService::Fetch FeedService::fetch() const {
    std::lock_guard lock(mutex_);
    return fetch_;
}

rx::Observable<RssChannel> FeedService::parseRssFeed(const QUrl& url) {
    return rx::Observable<RssChannel>::create([weakSelf = weak_from_this(), url](rx::EmitterPtr<RssChannel> emitter) {
        const auto self = weakSelf.lock();
        if (!self) return rx::Disposable();
        // Only the web: a plugin's feed address must not read local files.
        if (!isWebUrl(url)) {
            emitter->onError(VxError::app(kFailurePrefix + QStringLiteral("Only http and https feeds can be read.")));
            return rx::Disposable();
        }
        // The queued task holds the document and the emitter, not the service: a task with the
        // last reference would run the destructor on a pool worker, which would then wait for
        // itself.
        self->fetch()(url, [weakSelf, emitter](FetchResult fetched) {
            const auto service = weakSelf.lock();
            if (!service) return;
            service->parseQueue_.start([fetched = std::move(fetched), emitter] { readFetched(fetched, emitter); });
        });
        return rx::Disposable();
    });
}
