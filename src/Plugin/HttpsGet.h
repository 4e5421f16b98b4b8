#pragma once
// One GET of an address from outside, within limits: redirects never leave
// https, only 2xx answers count, a body over the cap or a server silent for the
// time-out is given up. Blocks the calling worker thread (it runs an event loop
// of its own). Failures are told in words safe to log: no query, no user info.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

struct HttpsGetLimits {
    qint64 maxBytes;
    int silenceTimeoutMs;
    QString tooLarge;  // the failure when the body passes `maxBytes`
};

// Takes each piece of the body as it comes; gives why it refuses the rest, or nothing to go on.
using BodyReceiver = std::function<std::optional<QString>(const QByteArray&)>;

// True for https addresses with a host: the only ones fetched.
bool isHttpsAddress(const QUrl& url);

// Nothing when the whole body was received, else why not.
std::optional<QString> httpsGet(const QUrl& url, const HttpsGetLimits& limits, const BodyReceiver& receive);
