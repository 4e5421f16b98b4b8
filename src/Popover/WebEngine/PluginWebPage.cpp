/*
 * Applies the request and navigation rules to a plugin's web page and answers for the user where
 * the page would ask something. Requests go through the interceptor and navigations through
 * acceptNavigationRequest; a refusal by either is logged. Dialogs, file choosing and feature
 * permissions get a negative or empty answer at once, so nothing is shown over the popover.
 */
#include "Popover/WebEngine/PluginWebPage.h"

#include <QColor>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include "Popover/WebEngine/WebViewProfile.h"
#include "Popover/WebPageAccess.h"
#include "Popover/WebViewURL.h"
#include "Util/Log.h"

void PluginFileInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // Leaving info untouched lets the request go ahead.
    if (webPageMayRequest(info.requestUrl(), info.firstPartyUrl(), pluginFolder)) return;
    logWarning(QStringLiteral("Blocked web page request: ") + loggableURL(info.requestUrl()));
    info.block(true);
}

PluginWebPage::PluginWebPage(QObject* parent)
    : QWebEnginePage(&webViewProfile(), parent), interceptor_(new PluginFileInterceptor(this)) {
    // Set on the page and not on the profile, since the folder it checks belongs to this page's
    // load.
    setUrlRequestInterceptor(interceptor_);
    // The popover's own background shows through a page that paints none.
    setBackgroundColor(QColor(Qt::transparent));
    // A popover shows no tab, so a site's icon would be fetched for nothing.
    settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

bool PluginWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    if (webPageMayNavigate(url)) return true;
    logDebug(QStringLiteral("Refused web page navigation: ") + loggableURL(url));
    return false;
}

void PluginWebPage::javaScriptAlert(const QUrl&, const QString&) {}
bool PluginWebPage::javaScriptConfirm(const QUrl&, const QString&) { return false; }
bool PluginWebPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) { return false; }
QStringList PluginWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) { return {}; }
