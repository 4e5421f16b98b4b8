#pragma once
// Reads a feed document over http or https. Only 2xx answers count; a
// document larger than the rules' cap or a server silent for kFeedTimeoutMs
// is given up, and redirects never leave https.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;

constexpr qint64 kMaxFeedBytes = 10 * 1024 * 1024;
constexpr int kFeedTimeoutMs = 30'000;

struct FetchResult {
    QByteArray body;
    std::optional<QString> error;  // why nothing could be read; set means body is unusable
};

struct FetchRules {
    qint64 maxBytes = kMaxFeedBytes;
    bool httpsOnly = false;  // other addresses fail before any request
    // When set, the request names the program by it and tells nothing of the user (no language).
    QByteArray userAgent;
};

using FetchDone = std::function<void(FetchResult)>;

bool isWebUrl(const QUrl& url);

// Starts the read with `network`, on its thread, whose event loop must run;
// `done` is called once, on that thread.
void startFetch(QNetworkAccessManager& network, const QUrl& url, const FetchRules& rules, FetchDone done);
// Reads the document, blocking the calling thread (it runs an event loop of its own).
FetchResult fetchDocument(const QUrl& url, const FetchRules& rules);
// A plugin's feed: http or https, up to kMaxFeedBytes. Nothing waits for the
// server: every feed is read on one network thread, so a silent server holds
// up only its own feed. `done` is called once, on that thread.
void fetchFeedDocument(const QUrl& url, FetchDone done);
