/*
 * Fetches an address while the caller waits in a local event loop. Signals from the reply drive
 * the transfer, which checks the header, counts the body and passes it on piece by piece. The
 * first refusal is remembered and aborts the reply; once the reply has finished, refusal, network
 * error, status and received size are weighed in that order into one result.
 */
#include "Plugin/HttpsGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

#include "Util/LoggableURL.h"

namespace {

bool isSuccess(int status) { return status >= 200 && status < 300; }

// Receives the body of a successful answer, within the cap.
class Transfer {
  public:
    Transfer(QNetworkReply& reply, const HttpsGetLimits& limits, const BodyReceiver& receiver)
        : reply_(reply), limits_(limits), receiver_(receiver) {
        QObject::connect(&reply, &QNetworkReply::metaDataChanged, &reply, [this] { checkHeader(); });
        QObject::connect(&reply, &QNetworkReply::readyRead, &reply, [this] { receive(); });
    }

    // Why the transfer failed, once the reply has finished; nothing when it succeeded.
    std::optional<QString> failure() {
        // Picks up what is still buffered after the last readyRead. This may itself refuse, so the
        // refusal is read only afterwards.
        if (!refusal_ && reply_.error() == QNetworkReply::NoError) receive();
        // Has to come before the error codes: our own abort also ends in OperationCanceledError
        // and would otherwise be reported as a time-out.
        if (refusal_) return refusal_;
        switch (reply_.error()) {
            case QNetworkReply::OperationCanceledError: return QStringLiteral("The server did not answer in time.");
            case QNetworkReply::InsecureRedirectError: return QStringLiteral("A redirect left https.");
            default: break;
        }
        // Checked apart from Qt's error, since an answer such as 304 is not a success although Qt
        // may report no error.
        if (const std::optional<int> status = this->status(); status && !isSuccess(*status))
            return QStringLiteral("The server answered with status %1.").arg(*status);
        if (reply_.error() != QNetworkReply::NoError) {
            // Qt's own texts may repeat the whole address, query included.
            const QString address = reply_.url().toString();
            return escapedControlCharacters(reply_.errorString().replace(address, loggableURL(address)));
        }
        // A successful status with an empty body still counts as a failure.
        if (received_ == 0) return QStringLiteral("No data downloaded");
        return std::nullopt;
    }

  private:
    std::optional<int> status() const {
        const QVariant status = reply_.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
    }

    void refuse(const QString& reason) {
        // The first reason wins, and the abort is queued only once.
        if (refusal_) return;
        refusal_ = reason;
        // Not from inside the reply's own signal, which Qt does not expect.
        QMetaObject::invokeMethod(&reply_, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    // Error answers and announced oversize bodies are given up before their body comes.
    void checkHeader() {
        const std::optional<int> status = this->status();
        // Statuses from 300 to 399 pass here so that redirects can go on. A missing Content-Length
        // reads as 0, which leaves the cap to the count in receive().
        if (status && *status >= 400) {
            refuse(QStringLiteral("The server answered with status %1.").arg(*status));
        } else if (status && isSuccess(*status) &&
                   reply_.header(QNetworkRequest::ContentLengthHeader).toLongLong() > limits_.maxBytes) {
            refuse(limits_.tooLarge);
        }
    }

    // With a cap of 1000, pieces of 600 and 400 pass; with 600 and 401 the second is refused and
    // never reaches the receiver, which has already had the first. The receiver must therefore
    // cope with a body that breaks off, and with an empty piece from the final call.
    void receive() {
        if (refusal_) return;
        const QByteArray data = reply_.readAll();
        if (const std::optional<int> status = this->status(); !status || !isSuccess(*status)) return;
        received_ += data.size();
        if (received_ > limits_.maxBytes) {
            refuse(limits_.tooLarge);
        } else if (std::optional<QString> refusal = receiver_(data)) {
            refuse(*refusal);
        }
    }

    QNetworkReply& reply_;
    const HttpsGetLimits& limits_;
    const BodyReceiver& receiver_;
    qint64 received_ = 0;
    std::optional<QString> refusal_;
};

}  // namespace

bool isHttpsAddress(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Blocks until the reply finishes, but the calling thread's other events still run in the
// meantime. The manager is declared before the reply, so the reply is destroyed first.
std::optional<QString> httpsGet(const QUrl& url, const HttpsGetLimits& limits, const BodyReceiver& receive) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Limits the silence between pieces of data, not the whole duration: a slow server that keeps
    // sending is not cut off.
    request.setTransferTimeout(limits.silenceTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const std::unique_ptr<QNetworkReply> reply(network.get(request));
    Transfer transfer(*reply, limits, receive);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would send no further signal to end the loop.
    if (!reply->isFinished()) loop.exec();
    return transfer.failure();
}
