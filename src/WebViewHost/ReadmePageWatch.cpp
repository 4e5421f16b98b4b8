/*
 * Ends the renderer process of a page that loads too long or grows too large, and tells why it
 * ended. Each load starts two timers, one for the time limit and one for regular looks at memory.
 * Both go through kill, which notes the reason and sends the signal but does not call `ended_`
 * itself. The page's renderProcessTerminated signal then leads to terminated, the one place that
 * reports, so a kill and a crash take the same way out.
 */
#include "WebViewHost/ReadmePageWatch.h"

#include <signal.h>

#include <QPointer>
#include <QWebEngineScript>

#include "Platform/ProcessMemory.h"

ReadmePageWatch::ReadmePageWatch(QWebEnginePage* page, std::function<void(const QString& reason)> ended)
    : QObject(page), page_(page), ended_(std::move(ended)) {
    deadline_.setSingleShot(true);
    deadline_.setInterval(kTimeLimitMs);
    connect(&deadline_, &QTimer::timeout, this,
            [this] { kill(QStringLiteral("laying it out took longer than %1 s.").arg(kTimeLimitMs / 1000)); });
    looks_.setInterval(kLookEveryMs);
    connect(&looks_, &QTimer::timeout, this, &ReadmePageWatch::look);
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        // Starting a running timer begins it anew, so each load gets the full 10 s.
        deadline_.start();
        // Runs on after the page is laid out, until the process ends: a shown page can still grow.
        looks_.start();
    });
    // Loaded is not laid out: the page's layout is asked for, which answers only once done.
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        // The answer comes later, perhaps after the page and this watch with it are deleted; the
        // pointer is null then.
        const QPointer<ReadmePageWatch> self(this);
        page_->runJavaScript(QStringLiteral("document.documentElement.getBoundingClientRect().height"),
                             QWebEngineScript::ApplicationWorld, [self](const QVariant&) {
                                 if (self) self->deadline_.stop();
                             });
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { terminated(status); });
}

void ReadmePageWatch::look() {
    const qint64 pid = page_->renderProcessPid();
    if (pid <= 0) return;
    if (processResidentBytesOf(pid_t(pid)) > kMemoryBoundBytes) {
        kill(QStringLiteral("it took more than %1 MiB of memory.").arg(kMemoryBoundBytes / (1024 * 1024)));
    }
}

void ReadmePageWatch::kill(const QString& reason) {
    const qint64 pid = page_->renderProcessPid();
    // 0 means no process, and passed to ::kill it would signal the helper's own process group. A
    // reason already set means a kill is under way, and the first reason stands.
    if (pid <= 0 || !reason_.isEmpty()) return;
    reason_ = reason;
    ::kill(pid_t(pid), SIGKILL);
}

void ReadmePageWatch::terminated(QWebEnginePage::RenderProcessTerminationStatus status) {
    deadline_.stop();
    looks_.stop();
    if (status == QWebEnginePage::NormalTerminationStatus && reason_.isEmpty()) return;
    // Emptied as it is read: kill does nothing while a reason is set, so a later process of the
    // same page would go unbounded.
    const QString reason = !reason_.isEmpty() ? std::exchange(reason_, {})
                           : status == QWebEnginePage::CrashedTerminationStatus
                               ? QStringLiteral("its page process crashed.")
                               : QStringLiteral("its page process was ended.");
    ended_(reason);
}
