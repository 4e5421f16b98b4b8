#pragma once
// Reads feed documents over http or https (Util/WebFetch.h): a plugin's feed,
// and with stricter rules the application's update feed.
#include "Util/WebFetch.h"

constexpr qint64 kMaxFeedBytes = 10 * 1024 * 1024;
constexpr int kFeedTimeoutMs = 30'000;
constexpr int kFeedDeadlineMs = 120'000;

// http or https, up to `maxBytes`; a server silent for kFeedTimeoutMs, or still
// sending after kFeedDeadlineMs, is given up.
WebFetchRules feedRules(qint64 maxBytes = kMaxFeedBytes);

// A plugin's feed, by feedRules(). Nothing waits for the server: every feed is
// read on one network thread, so a silent server holds up only its own feed.
// `done` is called once, on that thread.
void fetchFeedDocument(const QUrl& url, FetchDone done);
