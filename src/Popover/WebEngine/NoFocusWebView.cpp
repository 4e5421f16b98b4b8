/*
 * Shows a web page inside a popover by wrapping a QWebEngineView and its PluginWebPage behind the
 * WebPageView interface. Calls go straight to the engine's view, and its signals come back through
 * the handler functions the owner sets. load() also passes on the folder that the page's request
 * interceptor checks against.
 */
#include "Popover/WebEngine/NoFocusWebView.h"

#include <QWebEngineHistory>
#include <QWebEngineView>

#include "Popover/WebEngine/PluginWebPage.h"
#include "Popover/WebEngine/WebViewProfile.h"
#include "Util/Log.h"

// page_ is built from view_, so view_ has to be declared before it in the class.
NoFocusWebView::NoFocusWebView(QWidget* parent)
    : WebPageView(parent), view_(new QWebEngineView(this)), page_(new PluginWebPage(view_)) {
    view_->setPage(page_);
    setFocusPolicy(Qt::ClickFocus);
    view_->setFocusPolicy(Qt::ClickFocus);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    connect(view_, &QWebEngineView::loadStarted, this, [this] {
        if (loadStarted) loadStarted();
    });
    connect(view_, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        if (urlChanged) urlChanged(url);
    });
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (loadFinished) loadFinished(ok);
    });
}

void NoFocusWebView::load(const QUrl& url, const std::optional<QString>& pluginFolder) {
    // Set before the load, so that the first request is already judged by it; an empty value
    // clears the folder of an earlier page.
    page_->interceptor().pluginFolder = pluginFolder;
    view_->load(url);
}

void NoFocusWebView::reload() { view_->reload(); }
void NoFocusWebView::stop() { view_->stop(); }
void NoFocusWebView::back() { view_->back(); }
void NoFocusWebView::forward() { view_->forward(); }
bool NoFocusWebView::canGoBack() const { return view_->history()->canGoBack(); }
bool NoFocusWebView::canGoForward() const { return view_->history()->canGoForward(); }
QUrl NoFocusWebView::url() const { return view_->url(); }

void NoFocusWebView::runJavaScript(const QString& script, std::function<void(const QVariant&)> done) {
    page_->runJavaScript(script, [done = std::move(done)](const QVariant& result) {
        if (done) done(result);
    });
}

void NoFocusWebView::resizeEvent(QResizeEvent* event) {
    WebPageView::resizeEvent(event);
    view_->setGeometry(rect());
}

// Returns null when the engine would refuse to start, so the caller has to check.
WebPageView* makeWebPageView(QWidget* parent) {
    if (!webEngineCanStart()) {
        logError(
            QStringLiteral("Web pages are not shown when running as root with the web engine's sandbox on "
                           "(set QTWEBENGINE_DISABLE_SANDBOX=1 to allow them)."));
        return nullptr;
    }
    return new NoFocusWebView(parent);
}
