#include "Feed/FeedFetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <utility>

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

QNetworkRequest feedRequest(const QUrl& url, const FetchRules& rules) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kFeedTimeoutMs);
    // Redirects are followed, but never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!rules.userAgent.isEmpty()) {
        request.setHeader(QNetworkRequest::UserAgentHeader, rules.userAgent);
        // Qt would otherwise send the system's locale.
        request.setRawHeader("Accept-Language", "*");
    }
    return request;
}

// One document being read: gathers the body up to the cap and reports once,
// then goes (with its reply). A child of the access manager, so it also goes with it.
class DocumentRead : public QObject {
  public:
    DocumentRead(QNetworkAccessManager& network, const QUrl& url, const FetchRules& rules, FetchDone done)
        : QObject(&network), rules_(rules), done_(std::move(done)), reply_(network.get(feedRequest(url, rules))) {
        reply_->setParent(this);
        connect(reply_, &QNetworkReply::readyRead, this, [this] {
            body_ += reply_->readAll();
            if (body_.size() > rules_.maxBytes) {
                tooLarge_ = true;
                reply_->abort();
            }
        });
        connect(reply_, &QNetworkReply::finished, this, &DocumentRead::finished);
    }

  private:
    void finished() {
        FetchResult result;
        if (const std::optional<QString> failure = failureText(*reply_, rules_, tooLarge_)) {
            result.error = failure;
        } else {
            body_ += reply_->readAll();
            if (body_.size() > rules_.maxBytes) {
                result.error = failureText(*reply_, rules_, true);
            } else {
                result.body = std::move(body_);
            }
        }
        deleteLater();
        std::exchange(done_, nullptr)(std::move(result));
    }

    FetchRules rules_;
    FetchDone done_;
    QNetworkReply* reply_;
    QByteArray body_;
    bool tooLarge_ = false;
};

// The thread every plugin feed is read on, with its access manager; kept for the whole process.
struct FeedNetwork {
    QThread thread;
    QNetworkAccessManager* network = nullptr;  // lives on `thread`
};

FeedNetwork& feedNetwork() {
    static FeedNetwork* made = [] {
        auto* feeds = new FeedNetwork();
        feeds->thread.setObjectName(QStringLiteral("app.tavo.feed.network"));
        feeds->network = new QNetworkAccessManager();
        feeds->network->moveToThread(&feeds->thread);
        feeds->thread.start();
        return feeds;
    }();
    return *made;
}

}  // namespace

void startFetch(QNetworkAccessManager& network, const QUrl& url, const FetchRules& rules, FetchDone done) {
    if (rules.httpsOnly && (url.scheme() != QLatin1String("https") || url.host().isEmpty())) {
        done({{}, QStringLiteral("Only https addresses can be read.")});
        return;
    }
    new DocumentRead(network, url, rules, std::move(done));
}

FetchResult fetchDocument(const QUrl& url, const FetchRules& rules) {
    QNetworkAccessManager network;
    std::optional<FetchResult> result;
    QEventLoop loop;
    startFetch(network, url, rules, [&](FetchResult fetched) {
        result = std::move(fetched);
        loop.quit();
    });
    if (!result) loop.exec();
    return std::move(*result);
}

void fetchFeedDocument(const QUrl& url, FetchDone done) {
    FeedNetwork& feeds = feedNetwork();
    QMetaObject::invokeMethod(feeds.network, [&feeds, url, done] { startFetch(*feeds.network, url, {}, done); });
}
