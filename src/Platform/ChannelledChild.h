#pragma once
// Starts a helper program of ours with a private channel: one end of a fresh
// Unix socket pair, passed to it as "--channel=<descriptor>", which no other
// process can reach. The kernel ends the child when this process ends, even
// when it is killed, so a helper never outlives the application; the helper
// in turn ends when the channel closes. Main thread (the parent-death signal
// follows the thread that started the child).
#include <QProcess>

namespace ChannelledChild {

// Starts `program` on `process` and gives our end of the channel, or -1 when
// no socket pair could be made (nothing started then). Whether the program
// runs is told by `process` as usual.
int start(QProcess& process, const QString& program);

}  // namespace ChannelledChild
