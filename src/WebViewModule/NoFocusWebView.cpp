#include "WebViewModule/NoFocusWebView.h"

#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "WebViewModule/PluginWebPage.h"

NoFocusWebView::NoFocusWebView(const WebPagePolicy& policy, QWidget* parent)
    : WebPageView(parent), view_(new QWebEngineView(this)), page_(new PluginWebPage(policy, view_)) {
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
        if (!redrawn_) redrawOnce();
    });
}

void NoFocusWebView::load(const QUrl& url, const std::optional<QString>& pluginFolder) {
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

// The frames a view draws while the web engine's graphics are starting can be lost
// (seen on Xvfb when the engine loads after the windows exist), and a page that never
// changes would then stay blank: a new size after the first load makes it draw again.
void NoFocusWebView::redrawOnce() {
    redrawn_ = true;
    QTimer::singleShot(200, this, [this] { view_->resize(width(), height() - 1); });
    QTimer::singleShot(400, this, [this] { view_->setGeometry(rect()); });
}

void NoFocusWebView::resizeEvent(QResizeEvent* event) {
    WebPageView::resizeEvent(event);
    view_->setGeometry(rect());
}
