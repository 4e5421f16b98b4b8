#pragma once
// The HTTP client of the script http module: one network access manager per
// plugin (its own cookies), living on the main thread. Redirects never go
// from https to http, a silent transfer ends after 60 s, and a body over
// 64 MiB, or over what the plugin may still hold, is not taken in: a body is
// counted from its header (the length it announces) and read a little at a time,
// so that no more of it arrives than was counted.
#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

struct HttpResponse {
    std::optional<int> statusCode;  // absent when no HTTP response arrived
    QList<QPair<QByteArray, QByteArray>> headers;
    // The body as it arrived, a part a read: putting a large body together in one piece costs
    // copies of all of it, which are left to whoever reads it, off the main thread.
    QByteArrayList body;
    qint64 bodySize() const;
    // Set when the exchange failed in a way a status code does not describe.
    std::optional<QNetworkReply::NetworkError> failure;
    QString failureDescription;  // never holds the URL
};

namespace HttpClient {

constexpr qint64 kMaxBodySize = 64 * 1024 * 1024;
constexpr int kTransferTimeoutMs = 60 * 1000;

// Main thread only. `keep` is told what the body will hold before it grows: the length the
// header announced, then what arrived once that is more; false ends the transfer and nothing
// more is read. `done` is called on the main thread once.
void send(const QString& pluginIdentifier, const QNetworkRequest& request, const QByteArray& method,
          const QByteArray& body, std::function<bool(qint64 bytes)> keep,
          std::function<void(const HttpResponse&)> done);

// What a response that was not kept says.
inline const QString kNotKeptDescription =
    QStringLiteral("The response body does not fit in the memory the plugin may hold.");

// Words for a failure, without the URL that Qt's own error texts carry.
QString describe(QNetworkReply::NetworkError error);

}  // namespace HttpClient
