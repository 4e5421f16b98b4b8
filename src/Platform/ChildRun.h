#pragma once
// Runs one child process without blocking anyone; every child of the
// application starts here. Every child is started and watched on one thread
// of its own, so a child that runs for hours holds no worker of any queue. The
// child gets its own session (so ending it reaches whatever it started, see
// ChildProcesses), no standard input and the given environment; its output is
// read as the child writes it, up to a cap, past which the child's session is
// killed, as it is at the time-out, when it is ended, when its plugin ends
// (ChildProcesses::end) and when the application quits. A plugin with
// ChildProcesses::kMaxLiveProcesses processes running starts no more, and what
// its children start past that is ended by rounds on the children's thread (every
// 5 ms while a plugin's processes grow, every 250 ms while they hold).
// A hand-off (a child that opens a program for the user, like `xdg-open`) and
// an application the user launches are the exceptions: what they start is the
// user's and is never ended here.
#include <sys/types.h>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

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
    bool discardOutput = false;   // standard output goes nowhere instead of being read
    bool forwardErrors = false;   // standard error goes to ours instead of being read
    bool endsWithParent = false;  // killed by the kernel when this process ends, even by a crash
    // Given to the child under its own number (made inheritable there only) and
    // closed here once the child started or failed to; -1: none.
    int passedDescriptor = -1;
    // The child opens a program for the user: it is not listed in ChildProcesses, its
    // output goes nowhere, and only the child itself, never what it started, is ended.
    bool handOff = false;
};

struct ChildOutcome {
    enum class End {
        exited,           // on its own, whatever its status
        crashed,          // by a signal, including one sent when its plugin ended
        timedOut,         // killed at the time-out
        outputOverLimit,  // killed once its output passed the launch's limit
        ended,            // killed by ChildRun::end
        failedToStart,
    };
    End end = End::exited;
    int exitCode = 0;           // when it exited
    QByteArray standardOutput;  // what was read before the end (never more than the cap)
    QByteArray standardError;
    QString startError;  // why it could not start
};

namespace ChildRun {

// A started child, to end it early.
class Running;
using Handle = std::shared_ptr<Running>;

// Starts the child. `started` learns its process number once it runs; `finished`
// is called once, after it has ended and been reaped. Both are called on the
// children's thread. The child is listed under its plugin in ChildProcesses while
// it runs (unless it is a hand-off).
Handle start(ChildLaunch launch, std::function<void(ChildOutcome)> finished,
             std::function<void(pid_t)> started = nullptr);

// Kills the child's session (a hand-off: the child alone); nothing once it has ended, or for no
// handle. Any thread.
void end(const Handle& child);

// Starts an application the user launched, detached: it is not watched and
// outlives the application. False when it could not be started.
bool launchDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory);

}  // namespace ChildRun
