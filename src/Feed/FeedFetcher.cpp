#include "Feed/FeedFetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

namespace {
// Qt's own texts for HTTP errors repeat the whole URL, query included, and
// these texts reach logs; so the status is reported instead.
std::optional<QString> failureText(const QNetworkReply& reply, const FetchRules& rules, bool tooLarge) {
    if (tooLarge) return QStringLiteral("The feed is larger than %1 MB.").arg(rules.maxBytes / (1024 * 1024));
    switch (reply.error()) {
        case QNetworkReply::OperationCanceledError: return QStringLiteral("The server did not answer in time.");
        case QNetworkReply::InsecureRedirectError: return QStringLiteral("A redirect left https.");
        default: break;
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300))
        return QStringLiteral("The server answered with status %1.").arg(status.toInt());
    if (reply.error() != QNetworkReply::NoError) return reply.errorString();
    return std::nullopt;
}
}  // namespace

FetchResult fetchDocument(const QUrl& url, const FetchRules& rules) {
    if (rules.httpsOnly && (url.scheme() != QLatin1String("https") || url.host().isEmpty()))
        return {{}, QStringLiteral("Only https addresses can be read.")};
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(kFeedTimeoutMs);
    // Redirects are followed, but never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!rules.userAgent.isEmpty()) {
        request.setHeader(QNetworkRequest::UserAgentHeader, rules.userAgent);
        // Qt would otherwise send the system's locale.
        request.setRawHeader("Accept-Language", "*");
    }
    const std::unique_ptr<QNetworkReply> reply(network.get(request));

    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        body += reply->readAll();
        if (body.size() > rules.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();

    if (const std::optional<QString> failure = failureText(*reply, rules, tooLarge)) return {{}, failure};
    body += reply->readAll();
    if (body.size() > rules.maxBytes) return {{}, failureText(*reply, rules, true)};
    return {body, std::nullopt};
}

FetchResult fetchFeedDocument(const QUrl& url) { return fetchDocument(url, {}); }
