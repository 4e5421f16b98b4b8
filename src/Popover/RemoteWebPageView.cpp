/*
 * Shows a web page that a helper process runs and draws. Calls and widget events become CBOR
 * messages that leave through send(), marked with this view's id_; the answers arrive in handle(),
 * which updates the history and loading flags and runs the callbacks of WebPageView. Scripts are
 * matched to their answers by a call number. Once helperEnded() has cleared helper_, send() drops
 * what it is given, and a notice with the reason takes the page's place.
 */
#include "Popover/RemoteWebPageView.h"

#include <QCborValue>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include "Plugin/WebPage/WebPageMessages.h"
#include "Popover/UnavailableWebPageView.h"
#include "Popover/WebViewHelperProcess.h"

namespace Message = WebPageMessages;

RemoteWebPageView::RemoteWebPageView(WebViewHelperProcess* helper, WebPageUse use, QWidget* parent)
    : WebPageView(parent), helper_(helper), id_(helper->attach(this)) {
    // A click gives the page the keyboard, as a click on a page always did; the
    // window does not hand it to the page when it opens.
    setFocusPolicy(Qt::ClickFocus);
    // Without this attribute Qt sends the view no input method events, and composed text would not
    // reach inputMethodEvent().
    setAttribute(Qt::WA_InputMethodEnabled);
    qint64 window = 0;
    QWindow* surface = nullptr;
    // Only X11 lets another process draw into a window of ours.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        surface = new QWindow;
        // The container owns the QWindow, so deleting surface_ later ends both.
        surface_ = QWidget::createWindowContainer(surface, this);
        window = qint64(surface->winId());
        // Installed after winId() has made the native window: the filter reports windows made
        // later, while the first goes out with the create message. On other platforms that message
        // carries 0.
        surface->installEventFilter(this);
    }
    send(Message::Kind::create, {{Message::window, window},
                                 {Message::width, width()},
                                 {Message::height, height()},
                                 {Message::readme, use == WebPageUse::readme}});
}

// The helper may still draw into the window: it goes only once the helper has let go.
RemoteWebPageView::~RemoteWebPageView() {
    // The container is handed over with the id, and surface_ is cleared. After helperEnded() both
    // pointers are already null, and nothing is left to hand over.
    if (helper_ != nullptr) helper_->detach(id_, std::exchange(surface_, nullptr));
}

void RemoteWebPageView::load(const QUrl& url, const std::optional<QString>& pluginFolder) {
    QCborMap fields{{Message::url, url.toString(QUrl::FullyEncoded)}};
    // Left out for a page without a folder, which keeps "no folder" distinct from an empty path.
    if (pluginFolder) fields.insert(Message::folder, *pluginFolder);
    send(Message::Kind::load, std::move(fields));
}

void RemoteWebPageView::showHtml(const QString& html, const QUrl& pageUrl, const QString& pluginFolder) {
    send(
        Message::Kind::html,
        {{Message::html, html}, {Message::url, pageUrl.toString(QUrl::FullyEncoded)}, {Message::folder, pluginFolder}});
}

void RemoteWebPageView::reload() { send(Message::Kind::reload); }
void RemoteWebPageView::stop() { send(Message::Kind::stop); }
void RemoteWebPageView::back() { send(Message::Kind::back); }
void RemoteWebPageView::forward() { send(Message::Kind::forward); }

void RemoteWebPageView::runJavaScript(const QString& script, std::function<void(const QVariant&)> done) {
    // With no helper to answer, the caller gets an empty value at once, so it is not left waiting.
    if (helper_ == nullptr) {
        if (done) done(QVariant());
        return;
    }
    const qint64 call = nextScript_++;
    // Stored before the message goes out, so that the answer finds its callback. The number ties
    // the two together when several scripts are running.
    pendingScripts_.insert(call, std::move(done));
    send(Message::Kind::run, {{Message::call, call}, {Message::script, script}});
}

void RemoteWebPageView::handle(const QCborMap& message) {
    const QString kind = message.value(Message::kind).toString();
    if (kind == Message::Kind::started) {
        loading_ = true;
        if (loadStarted) loadStarted(QUrl(message.value(Message::url).toString()));
    } else if (kind == Message::Kind::committed) {
        // Taken before the callback, because the listener reads canGoBack() and canGoForward()
        // inside it.
        takeHistory(message);
        if (urlChanged) urlChanged(url_);
    } else if (kind == Message::Kind::finished) {
        takeHistory(message);
        // Cleared before the callback, so that a helper that ends later does not report this load
        // a second time.
        loading_ = false;
        if (loadFinished) loadFinished(message.value(Message::ok).toBool());
    } else if (kind == Message::Kind::result) {
        // take() also removes the entry, so a callback runs once at most. An unknown number gives
        // an empty function, which is passed over.
        const std::function<void(const QVariant&)> done =
            pendingScripts_.take(message.value(Message::call).toInteger());
        if (done) done(message.value(Message::value).toVariant());
    } else if (kind == Message::Kind::link) {
        if (linkFollowed) linkFollowed(QUrl(message.value(Message::url).toString()));
    } else if (kind == Message::Kind::ended) {
        loading_ = false;
        if (pageEnded) pageEnded(message.value(Message::reason).toString());
    } else if (kind == Message::Kind::clicked) {
        // The press went to the helper's window, not to this view.
        if (isVisible()) setFocus(Qt::MouseFocusReason);
    }
}

void RemoteWebPageView::helperEnded(const QString& reason) {
    // Cleared before any callback runs: whatever a callback asks of this view then sends nothing,
    // and a new script is answered at once.
    helper_ = nullptr;
    delete std::exchange(surface_, nullptr);
    unavailable_ = new UnavailableWebPageView(reason, this);
    unavailable_->setGeometry(rect());
    unavailable_->show();
    // The table is emptied before the callbacks are called, so none of them can be answered twice.
    for (const auto& done : std::exchange(pendingScripts_, {})) {
        if (done) done(QVariant());
    }
    // A load under way is closed as failed before pageEnded is called. In PopUpWebViewController
    // this stops the watchdog and ends the loading state.
    if (std::exchange(loading_, false) && loadFinished) loadFinished(false);
    if (pageEnded) pageEnded(reason);
}

// Moved between windows (a cached page into a new popup), Qt may make the native window
// anew; the old one took the helper's window with it, so the helper makes its own anew.
bool RemoteWebPageView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
        // The filter sits on the surface window alone, which is why `watched` can be cast to
        // QWindow.
        send(Message::Kind::embed, {{Message::window, qint64(static_cast<QWindow*>(watched)->winId())}});
    }
    return WebPageView::eventFilter(watched, event);
}

// Tab and Shift+Tab move within the page, not to the window's next control.
bool RemoteWebPageView::event(QEvent* event) {
    // QWidget::event() would use Tab to move the focus before keyPressEvent() saw it, so both keys
    // are taken out here.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return WebPageView::event(event);
}

void RemoteWebPageView::keyPressEvent(QKeyEvent* event) {
    // Escape closes the popover, as it does wherever the keyboard is in it.
    if (event->matches(QKeySequence::Cancel) || helper_ == nullptr) return WebPageView::keyPressEvent(event);
    // The event stays accepted, as key events are by default, so the key does not travel on to the
    // parent widget as well.
    sendKey(*event);
}

void RemoteWebPageView::keyReleaseEvent(QKeyEvent* event) {
    // Makes the same exceptions as keyPressEvent(), so that the page gets no release of a key
    // whose press it was not sent.
    if (event->matches(QKeySequence::Cancel) || helper_ == nullptr) return WebPageView::keyReleaseEvent(event);
    sendKey(*event);
}

void RemoteWebPageView::sendKey(const QKeyEvent& event) {
    // One message form serves presses and releases, told apart by the press field. The native
    // codes go along because Qt's key code alone does not tell which physical key was used.
    send(Message::Kind::key, {{Message::press, event.type() == QEvent::KeyPress},
                              {Message::key, event.key()},
                              {Message::modifiers, qint64(event.modifiers().toInt())},
                              {Message::text, event.text()},
                              {Message::repeat, event.isAutoRepeat()},
                              {Message::scan, qint64(event.nativeScanCode())},
                              {Message::virtualKey, qint64(event.nativeVirtualKey())},
                              {Message::native, qint64(event.nativeModifiers())}});
}

void RemoteWebPageView::focusInEvent(QFocusEvent* event) {
    WebPageView::focusInEvent(event);
    // The keyboard focus is held by this widget in this process, so the page learns of it only by
    // message.
    send(Message::Kind::focus, {{Message::in, true}});
}

void RemoteWebPageView::focusOutEvent(QFocusEvent* event) {
    WebPageView::focusOutEvent(event);
    send(Message::Kind::focus, {{Message::in, false}});
}

// What an input method composed goes to the page once committed; the text it is
// still composing is not shown.
void RemoteWebPageView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) send(Message::Kind::commit, {{Message::text, event->commitString()}});
    event->accept();
}

QVariant RemoteWebPageView::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) return true;
    return WebPageView::inputMethodQuery(query);
}

void RemoteWebPageView::resizeEvent(QResizeEvent* event) {
    WebPageView::resizeEvent(event);
    // Neither child is in a layout, so both are fitted by hand. There may be no surface, on
    // platforms other than X11 or after the helper ended, while the notice exists only after that
    // end.
    if (surface_ != nullptr) surface_->setGeometry(rect());
    if (unavailable_ != nullptr) unavailable_->setGeometry(rect());
    send(Message::Kind::resize, {{Message::width, width()}, {Message::height, height()}});
}

void RemoteWebPageView::showEvent(QShowEvent* event) {
    WebPageView::showEvent(event);
    // A page kept between openings lives on while hidden, so the helper is told of each showing
    // and hiding.
    send(Message::Kind::show);
}

void RemoteWebPageView::hideEvent(QHideEvent* event) {
    WebPageView::hideEvent(event);
    send(Message::Kind::hide);
}

void RemoteWebPageView::send(QLatin1String kind, QCborMap fields) {
    // The one check that lets the other methods send without asking whether the helper is still
    // there. The map is taken by value, so adding the kind and the id does not touch a caller's
    // copy.
    if (helper_ == nullptr) return;
    fields.insert(Message::kind, kind);
    fields.insert(Message::view, id_);
    helper_->send(fields);
}

void RemoteWebPageView::takeHistory(const QCborMap& message) {
    // The address and both flags come from the same message and change together, so the buttons
    // never mix the history of two pages.
    url_ = QUrl(message.value(Message::url).toString());
    canGoBack_ = message.value(Message::back).toBool();
    canGoForward_ = message.value(Message::forward).toBool();
}
