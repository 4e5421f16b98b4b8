#pragma once
// Starts a helper program of ours with a private channel: one end of a fresh
// Unix socket pair, passed to it as "--channel=<descriptor>", which no other
// process can reach. The helper runs through ChildRun, as the application's
// own child; the kernel ends it when this process ends, even when it is
// killed, so a helper never outlives the application; the helper in turn ends
// when the channel closes. Its standard output goes nowhere, its standard
// error to ours.
#include "Platform/ChildRun.h"

namespace ChannelledChild {

struct Started {
    int channel = -1;  // our end; -1 when no socket pair could be made (nothing started then)
    ChildRun::Handle child;
};

// Starts `program`; `started` and `finished` are called as by ChildRun::start.
Started start(const QString& program, std::function<void(ChildOutcome)> finished,
              std::function<void(pid_t)> started = nullptr);

}  // namespace ChannelledChild
