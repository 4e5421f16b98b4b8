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

HttpResponse responseOf(QNetworkReply& reply, bool tooLarge) {
    HttpResponse response;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) response.statusCode = status.toInt();
    response.headers = reply.rawHeaderPairs();
    if (tooLarge) {
        response.failure = QNetworkReply::OperationCanceledError;
        response.failureDescription = QStringLiteral("The response body is larger than 64 MiB.");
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
          const QByteArray& body, std::function<void(const HttpResponse&)> done) {
    QNetworkAccessManager& manager = managerFor(pluginIdentifier);
    // Sent as a custom verb, HEAD would make the client wait for a body that never comes.
    QNetworkReply* reply = method == "HEAD" ? manager.head(request) : manager.sendCustomRequest(request, method, body);
    auto tooLarge = std::make_shared<bool>(false);
    const auto abortOver = [reply, tooLarge](qint64 size) {
        if (size <= kMaxBodySize || *tooLarge) return;
        *tooLarge = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, abortOver] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) abortOver(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [abortOver](qint64 received, qint64) { abortOver(received); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, tooLarge, done = std::move(done)] {
        reply->deleteLater();
        done(responseOf(*reply, *tooLarge));
    });
}

}  // namespace HttpClient
