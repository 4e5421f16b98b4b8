/*
 * Checks an address, starts one GET for it and gives the outcome to a callback. The asynchronous
 * functions use the caller's access manager; the blocking ones go through `waitFor`, which runs
 * the same code under an event loop of its own. A `Transfer` passes each piece of a 2xx body to
 * the receiver, and whatever stops it early is stored in `refusal_` before the reply is aborted.
 * The reply's `finished` signal is thus the one place where a transfer reports and ends, whether
 * it succeeded, failed or was refused.
 */
#include "Util/WebFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>
#include <utility>

#include "Util/LoggableURL.h"

QString tooLargeFailure(const QString& what, qint64 maxBytes) {
    // The division drops the remainder: 5242880 bytes read as 5 MB, 5767168 as 5 MB too.
    return QStringLiteral("The %1 is larger than %2 MB.").arg(what).arg(maxBytes / (1024 * 1024));
}

WebFetchRules downloadRules(const QString& what, qint64 maxBytes, int silenceTimeoutMs, int deadlineMs) {
    // `httpsOnly` is not named here and so keeps its default, true.
    return {.maxBytes = maxBytes,
            .tooLarge = tooLargeFailure(what, maxBytes),
            .silenceTimeoutMs = silenceTimeoutMs,
            .deadlineMs = deadlineMs,
            .emptyBodyFails = true};
}

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isHttpsAddress(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

namespace {

bool isSuccess(int status) { return status >= 200 && status < 300; }

const QString kTimedOut = QStringLiteral("The server did not answer in time.");

QNetworkRequest makeRequest(const QUrl& url, const WebFetchRules& rules) {
    QNetworkRequest request(url);
    // Qt aborts a reply that stays silent this long, which `failure` sees as a cancellation
    // without a refusal.
    request.setTransferTimeout(rules.silenceTimeoutMs);
    // Redirects are followed, but never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!rules.userAgent.isEmpty()) {
        request.setHeader(QNetworkRequest::UserAgentHeader, rules.userAgent);
        // Qt would otherwise send the system's locale.
        request.setRawHeader("Accept-Language", "*");
    }
    return request;
}

// One fetch: hands the body of a successful answer on within the cap, and
// reports once, then goes (with its reply). A child of the access manager, so
// it also goes with it.
class Transfer : public QObject {
  public:
    Transfer(QNetworkAccessManager& network, const QUrl& url, const WebFetchRules& rules, BodyReceiver receive,
             WebFetchDone done)
        : QObject(&network),
          rules_(rules),
          receive_(std::move(receive)),
          done_(std::move(done)),
          reply_(network.get(makeRequest(url, rules))) {
        // The manager owns a new reply; as a child of the transfer it is deleted together with it.
        reply_->setParent(this);
        connect(reply_, &QNetworkReply::metaDataChanged, this, &Transfer::checkHeader);
        connect(reply_, &QNetworkReply::readyRead, this, &Transfer::receive);
        connect(reply_, &QNetworkReply::finished, this, &Transfer::finished);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { refuse(kTimedOut); });
        // Runs from the start of the request and is not restarted by arriving data, unlike the
        // silence time-out.
        deadline_.start(rules.deadlineMs);
    }

  private:
    // Empty while no HTTP status is known, for instance when the connection failed.
    std::optional<int> status() const {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
    }

    void refuse(const QString& reason) {
        // The first reason stands. The abort that follows ends in `finished`, where `failure`
        // looks at the refusal before the reply's own error, so it is not told as a time-out.
        if (refusal_) return;
        refusal_ = reason;
        // Not from inside the reply's own signal, which Qt does not expect.
        QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    // Error answers and announced oversize bodies are given up before their body comes.
    void checkHeader() {
        // A 3xx status passes, as Qt follows the redirect. Without a Content-Length the header
        // converts to 0 and passes as well; `receive` then enforces the cap by counting.
        const std::optional<int> status = this->status();
        if (status && *status >= 400) {
            refuse(QStringLiteral("The server answered with status %1.").arg(*status));
        } else if (status && isSuccess(*status) &&
                   reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong() > rules_.maxBytes) {
            refuse(rules_.tooLarge);
        }
    }

    void receive() {
        if (refusal_) return;
        // Read before the status is checked, so that the body of a redirect is thrown away and not
        // counted.
        const QByteArray data = reply_->readAll();
        if (const std::optional<int> status = this->status(); !status || !isSuccess(*status)) return;
        received_ += data.size();
        // Counted before it is handed on, so the receiver gets no byte beyond the cap. With a cap
        // of 10, pieces of 6 and 4 pass; after 6, a piece of 5 makes 11 and is refused whole.
        if (received_ > rules_.maxBytes) {
            refuse(rules_.tooLarge);
        } else if (std::optional<QString> refusal = receive_(data)) {
            refuse(*refusal);
        }
    }

    std::optional<QString> failure() {
        // Takes what is still buffered when the reply ends. This can itself refuse the body, so
        // `refusal_` is tested only afterwards.
        if (!refusal_ && reply_->error() == QNetworkReply::NoError) receive();
        if (refusal_) return refusal_;
        switch (reply_->error()) {
            // Refusals, the deadline's included, have returned above; what remains is Qt's silence
            // time-out.
            case QNetworkReply::OperationCanceledError: return kTimedOut;
            case QNetworkReply::InsecureRedirectError: return QStringLiteral("A redirect left https.");
            default: break;
        }
        // Comes before the general error text, so that an answer with a status outside 200 to 299
        // is told by its number.
        if (const std::optional<int> status = this->status(); status && !isSuccess(*status))
            return QStringLiteral("The server answered with status %1.").arg(*status);
        if (reply_->error() != QNetworkReply::NoError) {
            // Qt's own texts may repeat the whole address, query included.
            const QString address = reply_->url().toString();
            return escapedControlCharacters(reply_->errorString().replace(address, loggableURL(address)));
        }
        // Reached only without an error, so a 204 answer fails here when the rules ask for a body.
        if (rules_.emptyBodyFails && received_ == 0) return QStringLiteral("No data downloaded");
        return std::nullopt;
    }

    void finished() {
        deadline_.stop();
        std::optional<QString> outcome = failure();
        // Deferred, because this runs inside a signal of the reply, which the transfer owns.
        deleteLater();
        // The callback is moved out first, so it runs from a temporary and the member is already
        // empty during the call.
        std::exchange(done_, nullptr)(std::move(outcome));
    }

    WebFetchRules rules_;
    BodyReceiver receive_;
    WebFetchDone done_;
    QNetworkReply* reply_;
    QTimer deadline_;
    // Bytes of 2xx answers only, the piece that broke the cap included.
    qint64 received_ = 0;
    std::optional<QString> refusal_;
};

// Runs `start` with an access manager of its own until it reports.
template <typename Result, typename Start>
Result waitFor(Start start) {
    // Made on the calling thread, so the local loop below serves its replies.
    QNetworkAccessManager network;
    std::optional<Result> result;
    QEventLoop loop;
    start(network, [&](Result outcome) {
        result = std::move(outcome);
        loop.quit();
    });
    // `startWebFetch` reports a refused address before it returns. A `quit` before `exec` has no
    // effect, so entering the loop then would block for good.
    if (!result) loop.exec();
    return std::move(*result);
}

}  // namespace

void startWebFetch(QNetworkAccessManager& network, const QUrl& url, const WebFetchRules& rules, BodyReceiver receive,
                   WebFetchDone done) {
    if (rules.httpsOnly && !isHttpsAddress(url)) {
        // Called before this function returns, so callers must be ready for `done` during the
        // start itself.
        done(QStringLiteral("Only https addresses can be read."));
        return;
    }
    if (!isWebUrl(url)) {
        done(QStringLiteral("Only http and https addresses can be read."));
        return;
    }
    // Not kept by anyone here: the transfer is a child of `network` and deletes itself after
    // reporting.
    new Transfer(network, url, rules, std::move(receive), std::move(done));
}

std::optional<QString> webFetch(const QUrl& url, const WebFetchRules& rules, const BodyReceiver& receive) {
    return waitFor<std::optional<QString>>([&](QNetworkAccessManager& network, WebFetchDone done) {
        startWebFetch(network, url, rules, receive, std::move(done));
    });
}

void startDocumentFetch(QNetworkAccessManager& network, const QUrl& url, const WebFetchRules& rules, FetchDone done) {
    // Shared by both callbacks, which outlive this function; the last of them to go frees it.
    auto body = std::make_shared<QByteArray>();
    const auto collect = [body](const QByteArray& data) -> std::optional<QString> {
        *body += data;
        return std::nullopt;
    };
    startWebFetch(network, url, rules, collect, [body, done = std::move(done)](std::optional<QString> failure) {
        // After a failure the part collected so far is dropped and the body stays empty.
        done(failure ? FetchResult{{}, std::move(failure)} : FetchResult{std::move(*body), std::nullopt});
    });
}

FetchResult fetchDocument(const QUrl& url, const WebFetchRules& rules) {
    return waitFor<FetchResult>([&](QNetworkAccessManager& network, FetchDone done) {
        startDocumentFetch(network, url, rules, std::move(done));
    });
}
