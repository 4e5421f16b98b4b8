#include "Platform/ChannelledChild.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace ChannelledChild {

int start(QProcess& process, const QString& program) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
    const int childEnd = ends[1];
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: async-signal-safe calls only.
    process.setChildProcessModifier([childEnd, parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // We may have ended before the signal was asked for.
        if (::getppid() != parent) ::_exit(1);
        // The child's end alone survives the exec.
        ::fcntl(childEnd, F_SETFD, 0);
    });
    process.setProgram(program);
    process.setArguments({QStringLiteral("--channel=%1").arg(childEnd)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    ::close(childEnd);
    return ends[0];
}

}  // namespace ChannelledChild
