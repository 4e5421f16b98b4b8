#include "App/QuitSignals.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <chrono>
#include <csignal>
#include <thread>

#include "Platform/ChildProcesses.h"
#include "Util/ApplicationQuit.h"
#include "Util/Log.h"

namespace {
// How long the orderly quit may take once a signal asked for it.
constexpr auto kQuitGrace = std::chrono::seconds(4);

int gSignalPipe[2] = {-1, -1};
sem_t gQuitAsked;

// Only async-signal-safe calls here: wake the event loop and the deadline, and return.
void onSignal(int signalNumber) {
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
    sem_post(&gQuitAsked);
}

// The orderly quit needs the main thread; a plugin or a bug may be holding it.
// This thread does not: past the grace period it ends the plugins' children
// and the process.
void startQuitDeadline() {
    if (sem_init(&gQuitAsked, 0, 0) != 0) return;
    std::thread([] {
        while (sem_wait(&gQuitAsked) != 0) {
        }
        std::this_thread::sleep_for(kQuitGrace);
        // The children first and the line after: nothing here may wait for a reader
        // of standard error, and logging never does, but the children must go whatever happens.
        ChildProcesses::shared().endAll();
        logError(QStringLiteral("Quit did not finish in time; ending the process."));
        ::_exit(1);
    }).detach();
}
}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0) return;
    startQuitDeadline();
    notifier_ = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [] {
        char byte;
        while (::read(gSignalPipe[1], &byte, 1) > 0) {
        }
        quitApplication();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
