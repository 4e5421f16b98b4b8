#include "WebViewHost/NoFocusWebView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>

#include "Platform/KeylessWindow.h"

NoFocusWebView::NoFocusWebView(const PageReports& reports, PluginWebPage::Use use)
    : view_(new QWebEngineView(this)), page_(new PluginWebPage(reports, use, view_)) {
    view_->setPage(page_);
    setFocusPolicy(Qt::ClickFocus);
    view_->setFocusPolicy(Qt::ClickFocus);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    qApp->installEventFilter(this);
    connect(view_, &QWebEngineView::loadFinished, this, [this] {
        if (!redrawn_) redrawOnce();
        // A new page may come with a new widget taking its input, which has not heard of the focus.
        if (keyboard_) sendFocus(QEvent::FocusIn);
    });
}

void NoFocusWebView::showIn(WId window, QSize size) {
    resize(size);
    if (window != 0) {
        setWindowFlag(Qt::FramelessWindowHint);
        winId();
        // Never deleted: deleting Qt's stand-in for another program's window acts on that
        // window and broke the X connection (seen on Xvfb). It is small, and goes with the
        // helper, which ends with the application's last web view.
        embedder_ = QWindow::fromWinId(window);
        if (embedder_ == nullptr) return;
        embed();
    }
    show();
}

void NoFocusWebView::embedIn(WId window) {
    if (embedder_ == nullptr || window == 0) return;
    const bool shown = isVisible();
    hide();
    // The page draws with this window's graphics, which destroy() ends, and Qt tells the page's
    // drawing surface only when it moves to another top-level window: it waits in a stand-in
    // meanwhile and takes up the new window's graphics as it comes back. Otherwise it would draw
    // with the ended ones (it crashed the helper under AddressSanitizer).
    QWidget standIn;
    view_->setParent(&standIn);
    destroy();
    embedder_ = QWindow::fromWinId(window);
    winId();
    embed();
    view_->setParent(this);
    view_->setGeometry(rect());
    view_->show();
    setVisible(shown);
}

void NoFocusWebView::embed() {
    if (windowHandle()->parent() == embedder_) return;
    windowHandle()->setParent(embedder_);
    move(0, 0);
    stopTakingKeys(windowHandle());
}

// The web engine's first page turns this window into one drawn with OpenGL, which Qt
// does by making a new native window: that one goes into the application's window too.
bool NoFocusWebView::event(QEvent* event) {
    if (event->type() == QEvent::WinIdChange && embedder_ != nullptr && windowHandle() != nullptr) embed();
    return QWidget::event(event);
}

void NoFocusWebView::load(const QUrl& url, const std::optional<QString>& pluginFolder) {
    page_->interceptor().pluginFolder = pluginFolder;
    view_->load(url);
}

// The frames a view draws while the web engine's graphics are starting can be lost
// (seen on Xvfb), and a page that never changes would then stay blank: a new size
// after the first load makes it draw again.
void NoFocusWebView::redrawOnce() {
    redrawn_ = true;
    QTimer::singleShot(200, this, [this] { view_->resize(width(), height() - 1); });
    QTimer::singleShot(400, this, [this] { view_->setGeometry(rect()); });
}

void NoFocusWebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
}

void NoFocusWebView::setKeyboard(bool hasKeyboard) {
    if (keyboard_ == hasKeyboard) return;
    keyboard_ = hasKeyboard;
    if (hasKeyboard) view_->setFocus(Qt::OtherFocusReason);
    sendFocus(hasKeyboard ? QEvent::FocusIn : QEvent::FocusOut);
}

// X never makes this window the focused one, so the page hears of the keyboard from
// the application, not from Qt's idea of the active window.
void NoFocusWebView::sendFocus(QEvent::Type type) {
    QWidget* input = view_->focusProxy();
    if (input == nullptr) return;
    QFocusEvent event(type, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(input, &event);
}

void NoFocusWebView::deliver(QEvent& event) {
    QWidget* input = view_->focusProxy();
    if (keyboard_ && input != nullptr) QCoreApplication::sendEvent(input, &event);
}

bool NoFocusWebView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && clicked) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) clicked();
    }
    return QWidget::eventFilter(watched, event);
}
