#include "Popover/WebViewHelperProcess.h"

#include <QWidget>

#include "Platform/ChannelledChild.h"
#include "Plugin/WebPage/WebPageMessages.h"
#include "Popover/RemoteWebPageView.h"
#include "Popover/WebViewURL.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace Message = WebPageMessages;

WebViewHelperProcess::WebViewHelperProcess(const QString& program, QObject* owner) : QObject(owner) {
    endDeadline_.setSingleShot(true);
    connect(&endDeadline_, &QTimer::timeout, this, [this] { ChildRun::end(child_); });
    // The child's news comes on the children's thread; this object lives on the main thread.
    const QPointer<WebViewHelperProcess> self(this);
    const auto started = [self](pid_t pid) {
        postToMain([self, pid] {
            if (self) self->processId_ = pid;
        });
    };
    const auto finished = [self](const ChildOutcome& outcome) {
        postToMain([self, outcome] {
            if (self) self->ended(outcome);
        });
    };
    const auto [channel, child] = ChannelledChild::start(program, finished, started);
    child_ = child;
    if (channel < 0) {
        fail(QStringLiteral("no channel to it could be made"));
        deleteLater();
        return;
    }
    channel_ = new MessageChannel(channel, this);
    connect(channel_, &MessageChannel::received, this, &WebViewHelperProcess::handle);
    // The helper's end went, or it wrote nonsense: how the process ends tells why.
    connect(channel_, &MessageChannel::closed, this, [this] {
        if (!endDeadline_.isActive()) endDeadline_.start(kBrokenChannelMs);
    });
}

// Freed once its process has ended, or with its owner while the process may still run:
// that one is ended too. Either way nothing draws into the windows kept for it any more.
WebViewHelperProcess::~WebViewHelperProcess() {
    ChildRun::end(child_);
    qDeleteAll(retiredWindows_);
}

void WebViewHelperProcess::ended(const ChildOutcome& outcome) {
    using End = ChildOutcome::End;
    if (outcome.end == End::failedToStart) {
        fail(QStringLiteral("it could not be started: ") + outcome.startError);
    } else {
        fail(outcome.end == End::exited ? QStringLiteral("it ended with exit code %1").arg(outcome.exitCode)
                                        : QStringLiteral("it ended by signal or crash"));
    }
    deleteLater();
}

qint64 WebViewHelperProcess::attach(RemoteWebPageView* view) {
    const qint64 id = nextView_++;
    views_.insert(id, view);
    return id;
}

void WebViewHelperProcess::send(const QCborMap& message) {
    if (!ended_ && channel_ != nullptr) channel_->send(message);
}

void WebViewHelperProcess::detach(qint64 id, QWidget* window) {
    views_.remove(id);
    if (window != nullptr) {
        if (ended_) {
            delete window;
        } else {
            window->hide();
            window->setParent(nullptr);
            retiredWindows_.insert(id, window);
        }
    }
    send({{Message::kind, Message::Kind::destroy}, {Message::view, id}});
    if (views_.isEmpty()) stop();
}

void WebViewHelperProcess::handle(const QCborMap& message) {
    const QString kind = message.value(Message::kind).toString();
    if (kind == Message::Kind::blocked) {
        logWarning(QStringLiteral("Blocked web page request: ") +
                   loggableURL(QUrl(message.value(Message::url).toString())));
        return;
    }
    if (kind == Message::Kind::refused) {
        logDebug(QStringLiteral("Refused web page navigation: ") +
                 loggableURL(QUrl(message.value(Message::url).toString())));
        return;
    }
    const qint64 id = message.value(Message::view).toInteger(-1);
    if (kind == Message::Kind::destroyed) {
        delete retiredWindows_.take(id);
        return;
    }
    if (RemoteWebPageView* view = views_.value(id)) view->handle(message);
}

// An end nobody asked for: the views say why in place of their pages.
void WebViewHelperProcess::fail(const QString& reason) {
    if (ended_) return;
    ended_ = true;
    failure_ = QStringLiteral("The web view helper ended: ") + reason;
    logError(failure_);
    const auto views = std::exchange(views_, {});
    for (const QPointer<RemoteWebPageView>& view : views) {
        if (view != nullptr) view->helperEnded(failure_);
    }
}

// Ending the channel ends the helper; one that does not end in time is killed.
void WebViewHelperProcess::stop() {
    if (ended_) return;
    ended_ = true;
    logInfo(QStringLiteral("The last web view is gone; ending the web view helper."));
    if (channel_ != nullptr) channel_->close();
    endDeadline_.start(kEndGraceMs);
}
