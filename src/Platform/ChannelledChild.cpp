/*
 * Makes a socket pair, hands one end to a helper started through ChildRun and returns the other,
 * which the caller then owns.
 */
#include "Platform/ChannelledChild.h"

#include <sys/socket.h>

namespace ChannelledChild {

Started start(const QString& program, std::function<void(ChildOutcome)> finished, std::function<void(pid_t)> started) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return {};
    const int childEnd = ends[1];
    ChildLaunch launch{.program = program,
                       .arguments = {QStringLiteral("--channel=%1").arg(childEnd)},
                       .environment = QProcessEnvironment::systemEnvironment(),
                       .discardOutput = true,
                       .forwardErrors = true,
                       .endsWithParent = true,
                       .passedDescriptor = childEnd};
    // ChildRun closes childEnd in this process even when nothing starts; a copy left open here
    // would hide the helper's end from our side.
    return {ends[0], ChildRun::start(std::move(launch), std::move(finished), std::move(started))};
}

}  // namespace ChannelledChild
