#include "Platform/ChildRun.h"

#include <sys/prctl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <mutex>
#include <optional>

#include "Platform/ChildProcesses.h"
#include "Util/Log.h"

namespace {

// The thread every child is started and watched on; it only moves bytes and
// reaps, so one is enough for all of them.
struct ChildrenThread {
    QThread* thread = nullptr;
    QObject* context = nullptr;  // lives on the thread; work is queued to it
    std::mutex mutex;            // orders queued starts before the closing
    bool closed = false;         // the application is going: no child starts any more
    int watched = 0;             // children not yet reported (on the thread only)
    bool quitWhenIdle = false;   // (on the thread only)
};

ChildrenThread& childrenThread();

// When the application object goes, the children end and the thread stops once
// it has reported them, before the logging it reports through is torn down.
void stopChildrenThread() {
    ChildrenThread& children = childrenThread();
    {
        std::lock_guard lock(children.mutex);
        children.closed = true;
        QMetaObject::invokeMethod(children.context, [&children] {
            children.quitWhenIdle = true;
            if (children.watched == 0) children.thread->quit();
        });
    }
    ChildProcesses::shared().endAll();
    children.thread->wait(QDeadlineTimer(2000));
}

ChildrenThread& childrenThread() {
    static ChildrenThread* children = [] {
        auto* made = new ChildrenThread();  // kept for the whole process
        made->thread = new QThread();
        made->thread->setObjectName(QStringLiteral("app.tavo.children"));
        made->thread->start();
        made->context = new QObject();
        made->context->moveToThread(made->thread);
        qAddPostRoutine(stopChildrenThread);
        return made;
    }();
    return *children;
}

// One running child. Lives on the children's thread and deletes itself once
// it has reported the child's end.
class WatchedChild : public QObject {
  public:
    WatchedChild(ChildLaunch launch, std::function<void(ChildOutcome)> finished)
        : launch_(std::move(launch)), finished_(std::move(finished)) {}

    void start() {
        if (ChildProcesses::shared().liveProcesses(launch_.identifier) >= ChildProcesses::kMaxLiveProcesses) {
            const QString reason = QStringLiteral(
                                       "Too many child processes: the plugin already has %1 running; no more start "
                                       "until some end.")
                                       .arg(ChildProcesses::kMaxLiveProcesses);
            pluginError(reason, launch_.identifier);
            refuse(reason);
            return;
        }
        if (!launch_.workingDirectory.isEmpty()) process_.setWorkingDirectory(launch_.workingDirectory);
        process_.setProcessEnvironment(launch_.environment);
        process_.setProgram(launch_.program);
        process_.setArguments(launch_.arguments);
        process_.setStandardInputFile(QProcess::nullDevice());
        if (launch_.forwardErrors) process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Runs in the child between fork and exec: async-signal-safe calls only.
        process_.setChildProcessModifier([endsWithParent = launch_.endsWithParent, parent = ::getpid()] {
            ::setsid();
            if (!endsWithParent) return;
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // We may have ended before the signal was asked for.
            if (::getppid() != parent) ::_exit(1);
        });
        connect(&process_, &QProcess::readyReadStandardOutput, this, &WatchedChild::readOutput);
        connect(&process_, &QProcess::readyReadStandardError, this, &WatchedChild::readOutput);
        connect(&process_, &QProcess::finished, this, &WatchedChild::exited);
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) failedToStart();
        });
        process_.start();
        if (process_.state() == QProcess::NotRunning) return;  // reported through errorOccurred
        group_ = pid_t(process_.processId());
        ChildProcesses::shared().add(launch_.identifier, group_);
        if (launch_.timeoutMs > 0) {
            timeout_.setSingleShot(true);
            connect(&timeout_, &QTimer::timeout, this, [this] { kill(ChildOutcome::End::timedOut); });
            timeout_.start(launch_.timeoutMs);
        }
    }

  private:
    void readOutput() {
        const QByteArray output = process_.readAllStandardOutput();
        const QByteArray error = process_.readAllStandardError();
        if (forcedEnd_) return;  // what a killed child still had in its pipes is dropped
        if (outcome_.standardOutput.size() + outcome_.standardError.size() + output.size() + error.size() >
            launch_.outputLimit) {
            kill(ChildOutcome::End::outputOverLimit);
            return;
        }
        outcome_.standardOutput += output;
        outcome_.standardError += error;
    }

    void kill(ChildOutcome::End reason) {
        if (forcedEnd_) return;
        forcedEnd_ = reason;
        // Still listed, hence not yet reaped: the session cannot belong to anyone else.
        ChildProcesses::killSession(group_);
    }

    void exited() {
        readOutput();
        timeout_.stop();
        ChildProcesses::shared().leaderEnded(launch_.identifier, group_);
        if (forcedEnd_) {
            outcome_.end = *forcedEnd_;
        } else {
            outcome_.end =
                process_.exitStatus() == QProcess::CrashExit ? ChildOutcome::End::crashed : ChildOutcome::End::exited;
        }
        report();
    }

    void failedToStart() {
        if (group_ != 0) ChildProcesses::shared().leaderEnded(launch_.identifier, group_);
        refuse(process_.errorString());
    }

    void refuse(const QString& reason) {
        outcome_.end = ChildOutcome::End::failedToStart;
        outcome_.startError = reason;
        report();
    }

    void report() {
        const auto finished = std::exchange(finished_, nullptr);
        if (!finished) return;
        finished(std::move(outcome_));
        deleteLater();
        ChildrenThread& children = childrenThread();
        if (--children.watched == 0 && children.quitWhenIdle) children.thread->quit();
    }

    ChildLaunch launch_;
    std::function<void(ChildOutcome)> finished_;
    QProcess process_;
    QTimer timeout_;
    pid_t group_ = 0;
    std::optional<ChildOutcome::End> forcedEnd_;
    ChildOutcome outcome_;
};

}  // namespace

namespace ChildRun {

void start(ChildLaunch launch, std::function<void(ChildOutcome)> finished) {
    ChildrenThread& children = childrenThread();
    std::unique_lock lock(children.mutex);
    if (children.closed) {
        lock.unlock();
        finished(
            {.end = ChildOutcome::End::failedToStart, .startError = QStringLiteral("The application is quitting.")});
        return;
    }
    QMetaObject::invokeMethod(
        children.context,
        [launch = std::move(launch), finished = std::move(finished)]() mutable {
            ++childrenThread().watched;
            (new WatchedChild(std::move(launch), std::move(finished)))->start();
        },
        Qt::QueuedConnection);
}

}  // namespace ChildRun
