#include "Plugin/JSEngine/Handler/HttpClient.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <map>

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

HttpResponse responseOf(QNetworkReply& reply, Refusal refusal) {
    HttpResponse response;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) response.statusCode = status.toInt();
    response.headers = reply.rawHeaderPairs();
    if (refusal != Refusal::none) {
        response.failure = QNetworkReply::OperationCanceledError;
        response.failureDescription = refusal == Refusal::tooLarge
                                          ? QStringLiteral("The response body is larger than 64 MiB.")
                                          : kNotKeptDescription;
    } else if (reply.error() != QNetworkReply::NoError && !isStatusError(reply.error())) {
        response.failure = reply.error();
        response.failureDescription = describe(reply.error());
    } else {
        response.body = reply.readAll();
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
          const QByteArray& body, std::function<bool(qint64 received)> keep,
          std::function<void(const HttpResponse&)> done) {
    QNetworkAccessManager& manager = managerFor(pluginIdentifier);
    // Sent as a custom verb, HEAD would make the client wait for a body that never comes.
    QNetworkReply* reply = method == "HEAD" ? manager.head(request) : manager.sendCustomRequest(request, method, body);
    auto refusal = std::make_shared<Refusal>(Refusal::none);
    const auto refuse = [reply, refusal](Refusal why) {
        if (*refusal != Refusal::none) return;
        *refusal = why;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxBodySize) refuse(Refusal::tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [refuse, keep = std::move(keep)](qint64 received, qint64) {
                         if (received > kMaxBodySize) return refuse(Refusal::tooLarge);
                         if (keep && !keep(received)) refuse(Refusal::notKept);
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, refusal, done = std::move(done)] {
        reply->deleteLater();
        done(responseOf(*reply, *refusal));
    });
}

}  // namespace HttpClient
