#pragma once
// Reads a feed document over http or https, blocking the calling worker
// thread (it runs an event loop of its own). A document larger than
// kMaxFeedBytes or a server silent for kFeedTimeoutMs is given up.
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

bool isWebUrl(const QUrl& url);

FetchResult fetchFeedDocument(const QUrl& url);
