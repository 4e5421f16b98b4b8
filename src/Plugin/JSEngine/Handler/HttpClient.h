#pragma once
// The HTTP client of the script http module: one network access manager per
// plugin (its own cookies), living on the main thread. Redirects never go
// from https to http, a silent transfer ends after 60 s, and a body over
// 64 MiB is not taken in.
#include <QByteArray>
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
    QByteArray body;
    // Set when the exchange failed in a way a status code does not describe.
    std::optional<QNetworkReply::NetworkError> failure;
    QString failureDescription;  // never holds the URL
};

namespace HttpClient {

constexpr qint64 kMaxBodySize = 64 * 1024 * 1024;
constexpr int kTransferTimeoutMs = 60 * 1000;

// Main thread only. `done` is called on the main thread once.
void send(const QString& pluginIdentifier, const QNetworkRequest& request, const QByteArray& method,
          const QByteArray& body, std::function<void(const HttpResponse&)> done);

// Words for a failure, without the URL that Qt's own error texts carry.
QString describe(QNetworkReply::NetworkError error);

}  // namespace HttpClient
