/*
 * Builds the two web engine profiles, one for popover pages and one for readmes, each on the first
 * call for it. Both come from makeProfile and so share the user agent, the memory cache and the
 * refusal of downloads; the readme one then has scripts switched off. The QApplication must exist
 * before either is asked for, since it becomes their owner.
 */
#include "WebViewHost/WebViewProfile.h"

#include <QApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

const char* const kUserAgent =
    "Mozilla/5.0 (Tavo/0.9.0; CPU iPhone OS 12_1_3 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/12.0 Mobile/15E148 Safari/604.1";

// Owned by the application, so it goes after every page, which the cache drops at quit.
QWebEngineProfile* makeProfile() {
    // Made without a storage name, which is what keeps it off the record; a name would make it
    // store to disk.
    auto* made = new QWebEngineProfile(qApp);
    made->setHttpUserAgent(QString::fromLatin1(kUserAgent));
    made->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    QObject::connect(made, &QWebEngineProfile::downloadRequested, made,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
    return made;
}

}  // namespace

QWebEngineProfile& webViewProfile() {
    static QWebEngineProfile* profile = makeProfile();
    return *profile;
}

QWebEngineProfile& readmeProfile() {
    static QWebEngineProfile* profile = [] {
        QWebEngineProfile* made = makeProfile();
        // Stops the page's own scripts only: those the application runs in another script world
        // still work, and the readme watch needs that.
        made->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        made->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        return made;
    }();
    return *profile;
}
