/*
 * Runs a bus daemon for the object's lifetime and takes its address from the first line it prints.
 */
#include "support/PrivateBus.h"

#include <signal.h>
#include <sys/prctl.h>

PrivateBus::PrivateBus() {
    // The daemon dies with the test program, even when a test crashes.
    daemon_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
    if (!daemon_.waitForStarted()) return;
    // A line may arrive in pieces; 5 seconds without more output ends the wait.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    daemon_.terminate();
    // A daemon still running after 2 seconds is killed by QProcess's destructor.
    daemon_.waitForFinished(2000);
}
