/*
 * Turns messages from the channel into calls on numbered web views, and the views' signals into
 * messages back. A create message enters a view in `views_` under the number the application
 * chose; handle looks every other message's view up there and drops the message if it finds none.
 * Reports tied to a view go through report, which adds the number and the kind. Answers come as
 * the web engine gets to them, not as return values of handle. `readmeViews_` holds the numbers of
 * the readme views, and must change together with `views_`.
 */
#include "WebViewHost/WebViewHost.h"

#include <QCborValue>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "Plugin/WebPage/WebPageAccess.h"
#include "Plugin/WebPage/WebPageMessages.h"
#include "WebViewHost/NoFocusWebView.h"
#include "WebViewHost/ReadmePageWatch.h"

namespace Message = WebPageMessages;

namespace {

// Sizes past this are no popover's; a broken message is not allowed to ask for them.
constexpr qint64 kMaxSide = 16384;
// A key's text is a character or a few; an input method commits a word or a phrase.
constexpr qsizetype kMaxKeyText = 16;
// Counted in UTF-16 units, as QString::left counts them.
constexpr qsizetype kMaxCommitText = 4096;

// Clamped as 64-bit numbers before the cast, so a huge value cannot wrap round to a small or
// negative int. A missing or non-integer field reads as 0 and becomes 1; 20000 becomes 16384.
QSize sizeIn(const QCborMap& message) {
    return {int(std::clamp<qint64>(message.value(Message::width).toInteger(), 1, kMaxSide)),
            int(std::clamp<qint64>(message.value(Message::height).toInteger(), 1, kMaxSide))};
}

// Rebuilds a key event from its fields. Missing ones read as 0, false or empty, so a message
// without `press` gives a key release. The mask drops bits that are no keyboard modifier.
QKeyEvent keyIn(const QCborMap& message) {
    const auto number = [&](QLatin1String field) { return message.value(field).toInteger(); };
    const QEvent::Type type = message.value(Message::press).toBool() ? QEvent::KeyPress : QEvent::KeyRelease;
    const auto modifiers = Qt::KeyboardModifiers::fromInt(int(number(Message::modifiers)) & Qt::KeyboardModifierMask);
    return QKeyEvent(type, int(number(Message::key)), modifiers, quint32(number(Message::scan)),
                     quint32(number(Message::virtualKey)), quint32(number(Message::native)),
                     message.value(Message::text).toString().left(kMaxKeyText),
                     message.value(Message::repeat).toBool());
}

}  // namespace

// Takes the descriptor of a connected channel. Messages are handled one by one as the channel
// reports them.
WebViewHost::WebViewHost(int channel, QObject* parent) : QObject(parent), channel_(channel) {
    connect(&channel_, &MessageChannel::received, this, &WebViewHost::handle);
    connect(&channel_, &MessageChannel::closed, this, &WebViewHost::channelClosed);
}

// The views go before the web engine's profile, which the application object owns.
WebViewHost::~WebViewHost() { qDeleteAll(views_); }

// Runs one message. Create comes before the lookup because its view does not exist yet. A missing
// view number reads as -1, which create refuses and `views_` therefore never holds, so such a
// message is dropped whatever its kind. A kind that matches no branch does nothing.
void WebViewHost::handle(const QCborMap& message) {
    const QString kind = message.value(Message::kind).toString();
    const qint64 id = message.value(Message::view).toInteger(-1);
    if (kind == Message::Kind::create) return create(id, message);
    NoFocusWebView* view = views_.value(id);
    if (view == nullptr) return;
    QWebEngineView* engine = view->engineView();
    if (kind == Message::Kind::load) {
        // Strict parsing makes a malformed address invalid instead of repairing it, and an invalid
        // one is not loaded.
        const QUrl url(message.value(Message::url).toString(), QUrl::StrictMode);
        const QCborValue folder = message.value(Message::folder);
        // Without a folder string the view is given no folder, which stands for a remote page.
        if (url.isValid()) view->load(url, folder.isString() ? std::optional(folder.toString()) : std::nullopt);
    } else if (kind == Message::Kind::html) {
        showReadme(id, view, message);
    } else if (kind == Message::Kind::reload) {
        engine->reload();
    } else if (kind == Message::Kind::stop) {
        engine->stop();
    } else if (kind == Message::Kind::back) {
        engine->back();
    } else if (kind == Message::Kind::forward) {
        engine->forward();
    } else if (kind == Message::Kind::embed) {
        view->embedIn(WId(message.value(Message::window).toInteger()));
    } else if (kind == Message::Kind::show || kind == Message::Kind::hide) {
        // A hidden page draws nothing while its popover is closed.
        view->setVisible(kind == Message::Kind::show);
    } else if (kind == Message::Kind::resize) {
        view->resize(sizeIn(message));
    } else if (kind == Message::Kind::focus) {
        view->setKeyboard(message.value(Message::in).toBool());
    } else if (kind == Message::Kind::key) {
        QKeyEvent key = keyIn(message);
        view->deliver(key);
    } else if (kind == Message::Kind::commit) {
        QInputMethodEvent commit;
        commit.setCommitString(message.value(Message::text).toString().left(kMaxCommitText));
        view->deliver(commit);
    } else if (kind == Message::Kind::run) {
        runJavaScript(id, view, message);
    } else if (kind == Message::Kind::destroy) {
        destroy(id);
    }
}

// Makes a view, connects its signals and shows it. A negative number or one in use is ignored, so
// a repeated create leaves the first view as it is.
void WebViewHost::create(qint64 id, const QCborMap& message) {
    if (id < 0 || views_.contains(id)) return;
    const bool readme = message.value(Message::readme).toBool();
    // The first two reports concern an address and carry no view number; a link goes through
    // report, since the application must know which view it was clicked in.
    auto* view = new NoFocusWebView(
        PageReports{
            [this](const QUrl& request) {
                channel_.send({{Message::kind, Message::Kind::blocked}, {Message::url, request.toString()}});
            },
            [this](const QUrl& navigation) {
                channel_.send({{Message::kind, Message::Kind::refused}, {Message::url, navigation.toString()}});
            },
            [this, id](const QUrl& link) {
                report(id, Message::Kind::link, {{Message::url, link.toString()}});
            },
        },
        readme ? PluginWebPage::Use::readme : PluginWebPage::Use::popover);
    views_.insert(id, view);
    if (readme) {
        // Not kept in a variable: the watch makes itself a child of the page and is deleted with
        // it.
        new ReadmePageWatch(view->page(), [this, id](const QString& reason) {
            report(id, Message::Kind::ended, {{Message::reason, reason}});
        });
        // runJavaScript picks the script world by this entry; destroy takes it out again.
        readmeViews_.insert(id);
    }
    view->clicked = [this, id] { report(id, Message::Kind::clicked); };
    QWebEngineView* engine = view->engineView();
    // The address being loaded: the view's own is still the previous page's (or none) at this point.
    connect(view->page(), &QWebEnginePage::loadingChanged, this, [this, id](const QWebEngineLoadingInfo& info) {
        // Other statuses are passed over here: the end of a load is reported from loadFinished
        // below, along with the history.
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            report(id, Message::Kind::started, {{Message::url, info.url().toString()}});
        }
    });
    connect(engine, &QWebEngineView::urlChanged, this,
            [this, id, view] { reportHistory(id, view, Message::Kind::committed); });
    connect(engine, &QWebEngineView::loadFinished, this, [this, id, view](bool ok) {
        // The web engine calls a load failed when the page's own move was refused during it, yet
        // the readme is there; without the second condition the application would be told of a
        // failure.
        reportHistory(id, view, Message::Kind::finished, {{Message::ok, ok || view->page()->readmeKeptFromMoving()}});
    });
    // Last, once the view is registered and its signals are connected, so that nothing showing it
    // sets off goes unreported.
    view->showIn(WId(message.value(Message::window).toInteger()), sizeIn(message));
}

// Without a valid address and a folder the message is dropped with no answer; HTML that is too
// large is answered with `ended`.
void WebViewHost::showReadme(qint64 id, NoFocusWebView* view, const QCborMap& message) {
    const QString html = message.value(Message::html).toString();
    const QUrl url(message.value(Message::url).toString(), QUrl::StrictMode);
    const QCborValue folder = message.value(Message::folder);
    if (!url.isValid() || !folder.isString()) return;
    // The application refuses such pages before they are sent; one that comes all the
    // same is told, or the tab would wait for it.
    if (!readmePageFits(html)) return report(id, Message::Kind::ended, {{Message::reason, readmePageTooLarge()}});
    view->page()->showReadme(html, url, folder.toString());
}

// The entry leaves the table before the view is deleted, and the report goes out after that. Once
// the application reads `destroyed`, the number is free for a new create.
void WebViewHost::destroy(qint64 id) {
    readmeViews_.remove(id);
    delete views_.take(id);
    report(id, Message::Kind::destroyed);
}

// Runs a script and sends its value back later. The application's `call` number returns unchanged
// with the result, which lets it match answers to requests when several are under way.
void WebViewHost::runJavaScript(qint64 id, NoFocusWebView* view, const QCborMap& message) {
    const qint64 call = message.value(Message::call).toInteger();
    // A readme page's own scripts are off; the application's run apart from them.
    const quint32 world = readmeViews_.contains(id) ? QWebEngineScript::ApplicationWorld : QWebEngineScript::MainWorld;
    view->page()->runJavaScript(message.value(Message::script).toString(), world,
                                [this, id, call](const QVariant& value) {
                                    report(id, Message::Kind::result,
                                           {{Message::call, call}, {Message::value, QCborValue::fromVariant(value)}});
                                });
}

// Kind and view are inserted last, so they replace fields of the same name. `fields` is a copy of
// the caller's map and may be changed freely.
void WebViewHost::report(qint64 id, QLatin1String kind, QCborMap fields) {
    fields.insert(Message::kind, kind);
    fields.insert(Message::view, id);
    channel_.send(fields);
}

// Adds the address and both history directions as they are when the signal arrives, so the
// application can set its back and forward buttons without asking.
void WebViewHost::reportHistory(qint64 id, NoFocusWebView* view, QLatin1String kind, QCborMap fields) {
    QWebEngineView* engine = view->engineView();
    fields.insert(Message::url, engine->url().toString());
    fields.insert(Message::back, engine->history()->canGoBack());
    fields.insert(Message::forward, engine->history()->canGoForward());
    report(id, kind, std::move(fields));
}
