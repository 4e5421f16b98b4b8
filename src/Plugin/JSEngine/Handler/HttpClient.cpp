#include "Plugin/JSEngine/Handler/HttpClient.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>

qint64 HttpResponse::bodySize() const {
    return std::accumulate(body.begin(), body.end(), qint64(0),
                           [](qint64 bytes, const QByteArray& part) { return bytes + part.size(); });
}

namespace HttpClient {

namespace {

// Kept while the application runs, so a plugin's cookies last while it is run
// again; the application object owns them, so they go before it does.
QNetworkAccessManager& managerFor(const QString& pluginIdentifier) {
    static std::map<QString, QPointer<QNetworkAccessManager>> managers;
    QPointer<QNetworkAccessManager>& manager = managers[pluginIdentifier];
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        manager->setTransferTimeout(kTransferTimeoutMs);
    }
    return *manager;
}

// Error codes from 201 on (apart from the protocol failures) only repeat what the status says.
bool isStatusError(QNetworkReply::NetworkError error) {
    return error >= QNetworkReply::ContentAccessDenied && error != QNetworkReply::ProtocolUnknownError &&
           error != QNetworkReply::ProtocolFailure;
}

// Why a transfer was ended before its end.
enum class Refusal { none, tooLarge, notKept };

// What a transfer received so far, and whether it was ended.
struct Transfer {
    QByteArrayList body;
    qint64 received = 0;   // the bytes of `body`
    qint64 announced = 0;  // the length the header announced
    Refusal refusal = Refusal::none;
};

// The network thread reads at most this much of a body ahead of us: the rest waits on the
// connection until the body read so far was counted, so nothing arrives uncounted.
constexpr qint64 kReadAheadBytes = 1 << 20;

HttpResponse responseOf(QNetworkReply& reply, Transfer& transfer) {
    HttpResponse response;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) response.statusCode = status.toInt();
    response.headers = reply.rawHeaderPairs();
    if (transfer.refusal != Refusal::none) {
        response.failure = QNetworkReply::OperationCanceledError;
        response.failureDescription = transfer.refusal == Refusal::tooLarge
                                          ? QStringLiteral("The response body is larger than 64 MiB.")
                                          : kNotKeptDescription;
    } else if (reply.error() != QNetworkReply::NoError && !isStatusError(reply.error())) {
        response.failure = reply.error();
        response.failureDescription = describe(reply.error());
    } else {
        response.body = std::move(transfer.body);
    }
    return response;
}

}  // namespace

QString describe(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError: return QStringLiteral("The connection was refused.");
        case QNetworkReply::RemoteHostClosedError: return QStringLiteral("The server closed the connection.");
        case QNetworkReply::HostNotFoundError: return QStringLiteral("The host was not found.");
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError: return QStringLiteral("The request timed out.");
        case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("The secure connection failed.");
        case QNetworkReply::TooManyRedirectsError: return QStringLiteral("Too many redirects.");
        case QNetworkReply::InsecureRedirectError: return QStringLiteral("A redirect to plain http was refused.");
        default: return QStringLiteral("The request failed.");
    }
}

void send(const QString& pluginIdentifier, const QNetworkRequest& request, const QByteArray& method,
          const QByteArray& body, std::function<bool(qint64 bytes)> keep,
          std::function<void(const HttpResponse&)> done) {
    QNetworkAccessManager& manager = managerFor(pluginIdentifier);
    // Sent as a custom verb, HEAD would make the client wait for a body that never comes.
    QNetworkReply* reply = method == "HEAD" ? manager.head(request) : manager.sendCustomRequest(request, method, body);
    // The network thread learns the size only from a request that started: at once without a body,
    // at the event loop's next turn with one; either way before its response can begin.
    reply->setReadBufferSize(kReadAheadBytes);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(kReadAheadBytes); }, Qt::QueuedConnection);
    auto transfer = std::make_shared<Transfer>();
    const auto refuse = [reply, transfer](Refusal why) {
        if (transfer->refusal != Refusal::none) return;
        transfer->refusal = why;
        transfer->body.clear();
        transfer->received = 0;
        reply->abort();
    };
    // Asked before the body grows; what it holds is its announced length until more arrived.
    const auto admit = [transfer, refuse, keep = std::move(keep)](qint64 announced, qint64 received) {
        const qint64 bytes = std::max(announced, received);
        const Refusal why = bytes > kMaxBodySize   ? Refusal::tooLarge
                            : keep && !keep(bytes) ? Refusal::notKept
                                                   : Refusal::none;
        if (why != Refusal::none) {
            refuse(why);
            return false;
        }
        transfer->announced = announced;
        return true;
    };
    // A response to HEAD announces the length of a body it does not carry.
    if (method != "HEAD") {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, admit] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && transfer->refusal == Refusal::none) admit(length.toLongLong(), transfer->received);
        });
    }
    const auto take = [reply, transfer, admit] {
        if (transfer->refusal != Refusal::none || reply->bytesAvailable() <= 0) return;
        if (!admit(transfer->announced, transfer->received + reply->bytesAvailable())) return;
        transfer->body.append(reply->readAll());
        transfer->received += transfer->body.constLast().size();
    };
    QObject::connect(reply, &QIODevice::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer, take, done = std::move(done)] {
        take();
        reply->deleteLater();
        done(responseOf(*reply, *transfer));
    });
}

}  // namespace HttpClient
