#pragma once
// How the reporting client delivers what it collected: one JSON document per
// request to the configured reporting host, over HTTPS only.
#include <QJsonObject>
#include <QString>
#include <functional>

class UserDefaults;

struct ReportingConfig {
    QString host;       // host name, optionally with ":port"
    QString appSecret;  // identifies the application to the service; never logged

    // The settings "reportingHost" and "reportingAppSecret"; both empty by default.
    static ReportingConfig fromSettings(const UserDefaults& settings);
    bool isComplete() const { return !host.isEmpty() && !appSecret.isEmpty(); }
};

struct ReportUpload {
    QString path;  // "/events" or "/crashes"
    QJsonObject body;
};

// Calls done(true) on the calling thread's event loop once the host accepted the upload.
using ReportTransport =
    std::function<void(const ReportingConfig&, const ReportUpload&, std::function<void(bool delivered)> done)>;

// Posts with QNetworkAccessManager; use on the main thread.
ReportTransport httpsReportTransport();
