#include "WebViewHost/PluginWebPage.h"

#include <QColor>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include "Plugin/WebPage/WebPageAccess.h"
#include "WebViewHost/WebViewProfile.h"

void PluginFileInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (webPageMayRequest(info.requestUrl(), info.firstPartyUrl(), pluginFolder)) return;
    info.block(true);
    blocked(info.requestUrl());
}

PluginWebPage::PluginWebPage(const PageRefusals& refusals, QObject* parent)
    : QWebEnginePage(&webViewProfile(), parent),
      refused_(refusals.refused),
      interceptor_(new PluginFileInterceptor(this)) {
    interceptor_->blocked = refusals.blocked;
    setUrlRequestInterceptor(interceptor_);
    // The popover's own background shows through a page that paints none.
    setBackgroundColor(QColor(Qt::transparent));
    // A popover shows no tab, so a site's icon would be fetched for nothing.
    settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // A page that cannot load shows nothing of the web engine's own: the popover's
    // toolbar tells the state, and the failure is one that happened before any content.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

bool PluginWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    if (webPageMayNavigate(url)) return true;
    refused_(url);
    return false;
}

void PluginWebPage::javaScriptAlert(const QUrl&, const QString&) {}
bool PluginWebPage::javaScriptConfirm(const QUrl&, const QString&) { return false; }
bool PluginWebPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) { return false; }
QStringList PluginWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) { return {}; }
