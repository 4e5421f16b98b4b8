#pragma once
// One GET of an address from outside, within bounds: https only unless the
// rules allow http, redirects never leave https, only 2xx answers count, and
// a body over the cap, a server silent for the silence time-out or a fetch
// still running at its deadline is given up. Failures are told in words safe
// to log: no query, no user info. Every download of the application goes
// through here: update manifests, packages, the application's update feed,
// plugins' feeds and the pictures of popover rows.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;

struct WebFetchRules {
    qint64 maxBytes;
    QString tooLarge;  // the failure when the body passes `maxBytes`
    int silenceTimeoutMs;
    int deadlineMs;  // the whole fetch, however slowly the server sends
    bool httpsOnly = true;
    bool emptyBodyFails = false;  // a 2xx answer without a body is "No data downloaded"
    // When set, the request names the program by it and tells nothing of the user (no language).
    QByteArray userAgent;
};

// Takes each piece of the body as it comes; gives why it refuses the rest, or nothing to go on.
using BodyReceiver = std::function<std::optional<QString>(const QByteArray&)>;
// Nothing when the whole body was received, else why not.
using WebFetchDone = std::function<void(std::optional<QString> failure)>;

// "The <what> is larger than <N> MB.": the usual `tooLarge` for a cap in whole MB.
QString tooLargeFailure(const QString& what, qint64 maxBytes);

// A file the application downloads: https only, an answer without a body fails,
// tooLargeFailure(what, maxBytes) over the cap.
WebFetchRules downloadRules(const QString& what, qint64 maxBytes, int silenceTimeoutMs, int deadlineMs);

// True for http and https addresses with a host.
bool isWebUrl(const QUrl& url);
// True for https addresses with a host.
bool isHttpsAddress(const QUrl& url);

// Starts the fetch with `network`, on its thread, whose event loop must run.
// `receive` and then `done` (once) are called on that thread.
void startWebFetch(QNetworkAccessManager& network, const QUrl& url, const WebFetchRules& rules, BodyReceiver receive,
                   WebFetchDone done);
// The same, blocking the calling worker thread (it runs an event loop of its own).
std::optional<QString> webFetch(const QUrl& url, const WebFetchRules& rules, const BodyReceiver& receive);

// A whole document in memory.
struct FetchResult {
    QByteArray body;
    std::optional<QString> error;  // why nothing could be read; set means body is unusable
};
using FetchDone = std::function<void(FetchResult)>;

// Collects the body for `done`, as startWebFetch.
void startDocumentFetch(QNetworkAccessManager& network, const QUrl& url, const WebFetchRules& rules, FetchDone done);
// Collects the body, blocking as webFetch.
FetchResult fetchDocument(const QUrl& url, const WebFetchRules& rules);
