/*
 * Loads the reporting settings and supplies a transport that posts each upload as compact JSON
 * over HTTPS. The transport reports every outcome through `done`, and it retries nothing itself:
 * that is left to the caller.
 */
#include "Util/ReportTransport.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include "Util/Log.h"
#include "Util/UserDefaults.h"

ReportingConfig ReportingConfig::fromSettings(const UserDefaults& settings) {
    return {settings.object(QStringLiteral("reportingHost")).toString().trimmed(),
            settings.object(QStringLiteral("reportingAppSecret")).toString().trimmed()};
}

ReportTransport httpsReportTransport() {
    return [](const ReportingConfig& config, const ReportUpload& upload, std::function<void(bool)> done) {
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setAuthority(config.host);
        url.setPath(upload.path);
        // setAuthority() also accepts "user@host", so a setting that carries user information is
        // refused along with an empty or malformed host.
        if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) {
            logError(QStringLiteral("The reporting host setting is not a host name."));
            // Here `done` runs before the transport returns, so callers must have their own state
            // in order before calling.
            done(false);
            return;
        }
        static auto* network = new QNetworkAccessManager();  // main thread, lives for the whole process
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("App-Secret", config.appSecret.toUtf8());
        // Thirty seconds without progress abort the request, which then finishes with an error and
        // counts as undelivered.
        request.setTransferTimeout(30000);
        QNetworkReply* reply = network->post(request, QJsonDocument(upload.body).toJson(QJsonDocument::Compact));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
            // The status is 0 when no HTTP answer arrived.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool delivered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
            if (!delivered)
                logWarning(QStringLiteral("Reporting upload failed with status ") + QString::number(status));
            // This runs inside the reply's own signal, so deletion has to wait for the event loop.
            reply->deleteLater();
            done(delivered);
        });
    };
}
