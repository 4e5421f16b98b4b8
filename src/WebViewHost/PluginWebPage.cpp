#include "WebViewHost/PluginWebPage.h"

#include <QColor>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include "Plugin/WebPage/WebPageAccess.h"
#include "WebViewHost/WebViewProfile.h"

void PluginFileInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const ReadmeRequest kind = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage
                                   ? ReadmeRequest::picture
                                   : ReadmeRequest::other;
    const bool allowed = readme ? pluginFolder && readmePageMayRequest(info.requestUrl(), kind, *pluginFolder)
                                : webPageMayRequest(info.requestUrl(), info.firstPartyUrl(), pluginFolder);
    if (allowed) return;
    info.block(true);
    blocked(info.requestUrl());
}

PluginWebPage::PluginWebPage(const PageReports& reports, Use use, QObject* parent)
    : QWebEnginePage(use == Use::readme ? &readmeProfile() : &webViewProfile(), parent),
      reports_(reports),
      use_(use),
      interceptor_(new PluginFileInterceptor(this)) {
    interceptor_->blocked = reports.blocked;
    interceptor_->readme = use == Use::readme;
    setUrlRequestInterceptor(interceptor_);
    // The popover's or pane's own background shows through a page that paints none.
    setBackgroundColor(QColor(Qt::transparent));
    // No tab is shown, so a site's icon would be fetched for nothing.
    settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // A page that cannot load shows nothing of the web engine's own: the popover's
    // toolbar tells the state, and the failure is one that happened before any content.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

void PluginWebPage::showReadme(const QString& html, const QUrl& pageUrl, const QString& folder) {
    interceptor_->pluginFolder = folder;
    readmeUrl_ = pageUrl;
    showingReadme_ = true;
    moveRefused_ = false;
    setHtml(html, pageUrl);
}

bool PluginWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (use_ == Use::readme && isMainFrame) return acceptReadmeNavigation(url, type);
    if (webPageMayNavigate(url)) return true;
    reports_.refused(url);
    return false;
}

// A readme page goes elsewhere only where the user clicks a link, and then the application
// decides where. What the page does by itself (a refresh, a redirection, a form) is refused,
// told once per page: a page refreshing to another would otherwise go on without end.
bool PluginWebPage::acceptReadmeNavigation(const QUrl& url, NavigationType type) {
    if (std::exchange(showingReadme_, false)) return true;
    if (type == NavigationTypeLinkClicked) {
        if (readmePageKeeps(url, readmeUrl_)) return true;
        reports_.link(url);
    } else if (!std::exchange(moveRefused_, true)) {
        reports_.refused(url);
    }
    return false;
}

void PluginWebPage::javaScriptAlert(const QUrl&, const QString&) {}
bool PluginWebPage::javaScriptConfirm(const QUrl&, const QString&) { return false; }
bool PluginWebPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) { return false; }
QStringList PluginWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) { return {}; }
