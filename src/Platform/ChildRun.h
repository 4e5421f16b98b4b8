#pragma once
// Runs one child process without blocking anyone; every child of the
// application starts here, except applications the user launches, which are
// handed off detached. Every child is started and watched on one thread of its
// own, so a child that runs for hours holds no worker of any queue. The child
// gets its own session (so ending it reaches whatever it started, see
// ChildProcesses), no standard input and the given environment; its output is
// read as the child writes it, up to a cap, past which the child's session is
// killed, as it is at the time-out, when its plugin ends (ChildProcesses::end)
// and when the application quits. A plugin with
// ChildProcesses::kMaxLiveProcesses processes running starts no more.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace ChildRun {
// What one child may write on both streams together, unless its launch says less.
inline constexpr qint64 kOutputLimit = qint64(16) << 20;
}  // namespace ChildRun

struct ChildLaunch {
    QString program;
    QStringList arguments;
    QString workingDirectory;  // empty: the application's own
    QProcessEnvironment environment;
    QString identifier;  // the plugin whose child this is, whose end ends it; empty: the application's own
    int timeoutMs = 0;   // 0: none
    qint64 outputLimit = ChildRun::kOutputLimit;
    bool forwardErrors = false;   // standard error goes to ours instead of being read
    bool endsWithParent = false;  // killed by the kernel when this process ends, even by a crash
};

struct ChildOutcome {
    enum class End {
        exited,           // on its own, whatever its status
        crashed,          // by a signal, including one sent when its plugin ended
        timedOut,         // killed at the time-out
        outputOverLimit,  // killed once its output passed the launch's limit
        failedToStart,
    };
    End end = End::exited;
    QByteArray standardOutput;  // what was read before the end (never more than the cap)
    QByteArray standardError;
    QString startError;  // why it could not start
};

namespace ChildRun {

// Starts the child and calls `finished` once, on the children's thread, after
// it has ended and been reaped. The child is listed under its plugin in
// ChildProcesses while it runs.
void start(ChildLaunch launch, std::function<void(ChildOutcome)> finished);

}  // namespace ChildRun
