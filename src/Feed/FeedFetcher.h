#pragma once
// Reads a feed document over http or https, blocking the calling worker
// thread (it runs an event loop of its own). Only 2xx answers count; a
// document larger than the rules' cap or a server silent for kFeedTimeoutMs
// is given up, and redirects never leave https.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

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

bool isWebUrl(const QUrl& url);

FetchResult fetchDocument(const QUrl& url, const FetchRules& rules);
// A plugin's feed: http or https, up to kMaxFeedBytes.
FetchResult fetchFeedDocument(const QUrl& url);
