/*
 * A web engine page that asks the policy it was given about each navigation and each request, and
 * turns down whatever would need a dialog or a permission. Requests pass through the interceptor,
 * which also needs the folder of the local page; the view sets that before it starts a load.
 */
#include "WebViewModule/PluginWebPage.h"

#include <QColor>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include "WebViewModule/WebViewProfile.h"

void PluginFileInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!mayRequest(info.requestUrl(), info.firstPartyUrl(), pluginFolder)) info.block(true);
}

PluginWebPage::PluginWebPage(const WebPagePolicy& policy, QObject* parent)
    : QWebEnginePage(&webViewProfile(), parent),
      mayNavigate_(policy.mayNavigate),
      interceptor_(new PluginFileInterceptor(this)) {
    interceptor_->mayRequest = policy.mayRequest;
    // Set on the page, not on the profile: all pages here share one profile, but each has its own
    // folder.
    setUrlRequestInterceptor(interceptor_);
    // The popover's own background shows through a page that paints none.
    setBackgroundColor(QColor(Qt::transparent));
    // A popover shows no tab, so a site's icon would be fetched for nothing.
    settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        // Answered at once, as there is nowhere to ask the user.
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

// Subframes are held to the same policy as the main frame.
bool PluginWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) { return mayNavigate_(url); }

void PluginWebPage::javaScriptAlert(const QUrl&, const QString&) {}
// False is what the page would get from Cancel.
bool PluginWebPage::javaScriptConfirm(const QUrl&, const QString&) { return false; }
bool PluginWebPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) { return false; }
// An empty list tells the page that no file was chosen.
QStringList PluginWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) { return {}; }
