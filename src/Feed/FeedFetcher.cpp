#include "Feed/FeedFetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

namespace {
// Qt's own texts for HTTP errors repeat the whole URL, query included, and
// these texts reach the plugin's log; so the status is reported instead.
QString failureText(const QNetworkReply& reply, bool tooLarge) {
    if (tooLarge) return QStringLiteral("The feed is larger than %1 MB.").arg(kMaxFeedBytes / (1024 * 1024));
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) return QStringLiteral("The server answered with status %1.").arg(status);
    if (reply.error() == QNetworkReply::OperationCanceledError) return QStringLiteral("The server did not answer in time.");
    return reply.errorString();
}
}  // namespace

FetchResult fetchFeedDocument(const QUrl& url) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(kFeedTimeoutMs);
    // Redirects are followed, but never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const std::unique_ptr<QNetworkReply> reply(network.get(request));

    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        body += reply->readAll();
        if (body.size() > kMaxFeedBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();

    if (tooLarge || reply->error() != QNetworkReply::NoError) return {{}, failureText(*reply, tooLarge)};
    body += reply->readAll();
    return {body, std::nullopt};
}
