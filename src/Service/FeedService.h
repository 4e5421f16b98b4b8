#pragma once
// Fetches and parses RSS feeds for scripts, away from their threads: each
// feed is read without holding any worker while the server takes its time (a
// slow feed holds up only itself), then parsed on a worker of the service's
// own pool ("app.tavo.feed"), and the channel or the error is delivered on that
// worker. Subscribers that touch a script or the UI move themselves.
#include <QThreadPool>
#include <functional>
#include <memory>
#include <mutex>

#include "Feed/FeedFetcher.h"
#include "Feed/RssChannel.h"
#include "Util/Rx/Observable.h"

class FeedService : public std::enable_shared_from_this<FeedService> {
  public:
    // Starts reading the document; calls its second argument once, on any thread.
    using Fetch = std::function<void(const QUrl&, FetchDone)>;

    // Made on first use and kept for the life of the process.
    static FeedService& shared();

    // Made with std::make_shared: a feed's subscription holds the service weakly.
    explicit FeedService(Fetch fetch = fetchFeedDocument);
    ~FeedService();  // waits for the feeds still being read
    FeedService(const FeedService&) = delete;
    FeedService& operator=(const FeedService&) = delete;

    // Where documents come from; tests read them from files.
    void setFetch(Fetch fetch);

    // One channel then completion, or VxError::app. Starts on subscription;
    // disposing does not stop a read already started, its result goes nowhere.
    rx::Observable<RssChannel> parseRssFeed(const QUrl& url);

  private:
    Fetch fetch() const;

    mutable std::mutex mutex_;
    Fetch fetch_;
    QThreadPool parseQueue_;
};
