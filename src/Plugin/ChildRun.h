#pragma once
// Runs one child process without blocking anyone: every child is started and
// watched on one thread of its own, so a child that runs for hours holds no
// worker of any queue. The child gets its own session (so ending it reaches
// whatever it started, see ChildProcesses), no standard input and the given
// environment; both output streams are read as the child writes them, up to
// a cap, past which the child's session is killed. A plugin with
// ChildProcesses::kMaxLiveProcesses processes running starts no more.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

struct ChildLaunch {
    QString program;
    QStringList arguments;
    QString workingDirectory;  // empty: the application's own
    QProcessEnvironment environment;
    QString identifier;  // the plugin whose child this is; its end ends the child
    int timeoutMs = 0;   // 0: none
};

struct ChildOutcome {
    enum class End {
        exited,           // on its own, whatever its status
        crashed,          // by a signal, including one sent when its plugin ended
        timedOut,         // killed at the time-out
        outputOverLimit,  // killed once its output passed kOutputLimit
        failedToStart,
    };
    End end = End::exited;
    QByteArray standardOutput;  // what was read before the end (never more than the cap)
    QByteArray standardError;
    QString startError;  // why it could not start
};

namespace ChildRun {

// What one child may write on both streams together.
inline constexpr qint64 kOutputLimit = qint64(16) << 20;

// Starts the child and calls `finished` once, on the children's thread, after
// it has ended and been reaped. The child is listed under its plugin in
// ChildProcesses while it runs.
void start(ChildLaunch launch, std::function<void(ChildOutcome)> finished);

}  // namespace ChildRun
