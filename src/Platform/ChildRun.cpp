#include "Platform/ChildRun.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <mutex>
#include <optional>

#include "Platform/ChildProcesses.h"
#include "Platform/ProcessSessions.h"
#include "Util/Log.h"

namespace {

class WatchedChild;

// The thread every child is started and watched on; it only moves bytes and
// reaps, so one is enough for all of them.
struct ChildrenThread {
    QThread* thread = nullptr;
    QObject* context = nullptr;     // lives on the thread; work is queued to it
    std::mutex mutex;               // orders queued starts before the closing
    bool closed = false;            // the application is going: no child starts any more
    QSet<WatchedChild*> watched;    // children not yet reported (on the thread only)
    bool quitWhenIdle = false;      // (on the thread only)
    QTimer* boundRounds = nullptr;  // the next round of the process bound (on the thread only)
    int boundRoundMs = 0;           // the wait before it
    int liveAtLastRound = 0;
};

ChildrenThread& childrenThread();

// Rounds of the process bound run on the children's thread while any plugin has processes
// listed: every 5 ms after a child starts and while the plugins' processes grow or some
// are ended, so that a burst of starts is cut within a few milliseconds, then less often,
// down to every 250 ms, while their number holds. The quick rounds read only the processes
// started since the oldest listed session; the slow ones read them all and forget the
// sessions that emptied.
constexpr int kQuickBoundRoundMs = 5;
constexpr int kSlowBoundRoundMs = 250;

void boundRound() {
    ChildrenThread& children = childrenThread();
    const ChildProcesses::Round round = ChildProcesses::shared().holdBound(
        children.boundRoundMs < kSlowBoundRoundMs ? ProcessSessions::Scan::sinceLeaders : ProcessSessions::Scan::every);
    const bool growing = round.ended > 0 || round.live > children.liveAtLastRound;
    children.liveAtLastRound = round.live;
    if (!round.listed) return;
    children.boundRoundMs = growing ? kQuickBoundRoundMs : std::min(kSlowBoundRoundMs, children.boundRoundMs * 2);
    children.boundRounds->start(children.boundRoundMs);
}

// A child has started: the next round comes soon (on the children's thread).
void quickenBoundRounds() {
    ChildrenThread& children = childrenThread();
    if (children.boundRounds == nullptr) {
        children.boundRounds = new QTimer(children.context);
        children.boundRounds->setSingleShot(true);
        children.boundRounds->setTimerType(Qt::PreciseTimer);
        QObject::connect(children.boundRounds, &QTimer::timeout, children.context, boundRound);
    }
    children.boundRoundMs = kQuickBoundRoundMs;
    if (!children.boundRounds->isActive() || children.boundRounds->remainingTime() > kQuickBoundRoundMs) {
        children.boundRounds->start(kQuickBoundRoundMs);
    }
}

// Runs `work` on the children's thread, unless the application is going; false then.
bool onChildrenThread(std::function<void()> work) {
    ChildrenThread& children = childrenThread();
    std::lock_guard lock(children.mutex);
    if (children.closed) return false;
    QMetaObject::invokeMethod(children.context, std::move(work), Qt::QueuedConnection);
    return true;
}

// One running child. Lives on the children's thread and deletes itself once
// it has reported the child's end.
class WatchedChild : public QObject {
  public:
    WatchedChild(ChildLaunch launch, std::function<void(ChildOutcome)> finished, std::function<void(pid_t)> started)
        : launch_(std::move(launch)), finished_(std::move(finished)), started_(std::move(started)) {
        childrenThread().watched.insert(this);
    }

    void start() {
        if (!launch_.identifier.isEmpty() &&
            ChildProcesses::shared().liveProcesses(launch_.identifier) >= ChildProcesses::kMaxLiveProcesses) {
            const QString reason = QStringLiteral(
                                       "Too many child processes: the plugin already has %1 running; no more start "
                                       "until some end.")
                                       .arg(ChildProcesses::kMaxLiveProcesses);
            pluginError(reason, launch_.identifier);
            refuse(reason);
            return;
        }
        configure();
        connect(&process_, &QProcess::readyReadStandardOutput, this, &WatchedChild::readOutput);
        connect(&process_, &QProcess::readyReadStandardError, this, &WatchedChild::readOutput);
        connect(&process_, &QProcess::finished, this, &WatchedChild::exited);
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) failedToStart();
        });
        process_.start();
        closePassedDescriptor();
        if (process_.state() == QProcess::NotRunning) return;  // reported through errorOccurred
        group_ = pid_t(process_.processId());
        if (!launch_.handOff) {
            ChildProcesses::shared().add(launch_.identifier, group_);
            if (!launch_.identifier.isEmpty()) quickenBoundRounds();
        }
        if (launch_.timeoutMs > 0) {
            timeout_.setSingleShot(true);
            connect(&timeout_, &QTimer::timeout, this, [this] { kill(ChildOutcome::End::timedOut); });
            timeout_.start(launch_.timeoutMs);
        }
        if (started_) started_(group_);
    }

    // The application is going, or someone ended the child.
    void kill(ChildOutcome::End reason) {
        if (forcedEnd_ || group_ == 0) return;
        forcedEnd_ = reason;
        if (launch_.handOff) {
            process_.kill();
        } else {
            // Still listed, hence not yet reaped: the session cannot belong to anyone else.
            ChildProcesses::killSession(group_);
        }
    }

    ~WatchedChild() override { closePassedDescriptor(); }

  private:
    void configure() {
        if (!launch_.workingDirectory.isEmpty()) process_.setWorkingDirectory(launch_.workingDirectory);
        process_.setProcessEnvironment(launch_.environment);
        process_.setProgram(launch_.program);
        process_.setArguments(launch_.arguments);
        process_.setStandardInputFile(QProcess::nullDevice());
        if (launch_.discardOutput || launch_.handOff) process_.setStandardOutputFile(QProcess::nullDevice());
        if (launch_.handOff) {
            process_.setStandardErrorFile(QProcess::nullDevice());
        } else if (launch_.forwardErrors) {
            process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        // Runs in the child between fork and exec: async-signal-safe calls only.
        process_.setChildProcessModifier(
            [endsWithParent = launch_.endsWithParent, passed = launch_.passedDescriptor, parent = ::getpid()] {
                ::setsid();
                if (passed >= 0) ::fcntl(passed, F_SETFD, 0);
                if (!endsWithParent) return;
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                // We may have ended before the signal was asked for.
                if (::getppid() != parent) ::_exit(1);
            });
    }

    void closePassedDescriptor() {
        if (launch_.passedDescriptor >= 0) ::close(std::exchange(launch_.passedDescriptor, -1));
    }

    void readOutput() {
        // A child whose output all goes elsewhere (a hand-off's) has nothing to read here.
        if (!process_.isReadable()) return;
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

    void exited() {
        readOutput();
        timeout_.stop();
        if (!launch_.handOff) ChildProcesses::shared().leaderEnded(launch_.identifier, group_);
        if (forcedEnd_) {
            outcome_.end = *forcedEnd_;
        } else if (process_.exitStatus() == QProcess::CrashExit) {
            outcome_.end = ChildOutcome::End::crashed;
        } else {
            outcome_.end = ChildOutcome::End::exited;
            outcome_.exitCode = process_.exitCode();
        }
        report();
    }

    void failedToStart() {
        if (group_ != 0 && !launch_.handOff) ChildProcesses::shared().leaderEnded(launch_.identifier, group_);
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
        children.watched.remove(this);
        if (children.watched.isEmpty() && children.quitWhenIdle) children.thread->quit();
    }

    ChildLaunch launch_;
    std::function<void(ChildOutcome)> finished_;
    std::function<void(pid_t)> started_;
    QProcess process_;
    QTimer timeout_;
    pid_t group_ = 0;
    std::optional<ChildOutcome::End> forcedEnd_;
    ChildOutcome outcome_;
};

// When the application object goes, the children end and the thread stops once
// it has reported them, before the logging it reports through is torn down.
void stopChildrenThread() {
    ChildrenThread& children = childrenThread();
    {
        std::lock_guard lock(children.mutex);
        children.closed = true;
        QMetaObject::invokeMethod(children.context, [&children] {
            // Every start queued before the closing has run by now: none of them is missed
            // as it would be by a listing taken on another thread.
            for (WatchedChild* child : QSet(children.watched)) child->kill(ChildOutcome::End::ended);
            children.quitWhenIdle = true;
            if (children.watched.isEmpty()) children.thread->quit();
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

}  // namespace

namespace ChildRun {

class Running {
  public:
    QPointer<WatchedChild> child;  // on the children's thread only
};

Handle start(ChildLaunch launch, std::function<void(ChildOutcome)> finished, std::function<void(pid_t)> started) {
    auto running = std::make_shared<Running>();
    const int passed = launch.passedDescriptor;
    const bool queued =
        onChildrenThread([running, launch = std::move(launch), finished, started = std::move(started)]() mutable {
            auto* child = new WatchedChild(std::move(launch), std::move(finished), std::move(started));
            running->child = child;
            child->start();
        });
    if (!queued) {
        if (passed >= 0) ::close(passed);
        finished(
            {.end = ChildOutcome::End::failedToStart, .startError = QStringLiteral("The application is quitting.")});
    }
    return running;
}

void end(const Handle& child) {
    if (!child) return;
    onChildrenThread([child] {
        if (child->child) child->child->kill(ChildOutcome::End::ended);
    });
}

bool launchDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) {
    return QProcess::startDetached(program, arguments, workingDirectory);
}

}  // namespace ChildRun
