#pragma once
// Which processes belong to given sessions, read from the kernel's process
// list (/proc). Every plugin child starts a session of its own, and whatever
// it starts stays in that session (background jobs, new process groups) unless
// it starts a session itself; so a session's members are what the plugin left
// running. Zombies are not members: they hold nothing and only wait to be reaped.
#include <sys/types.h>

#include <QMultiHash>
#include <QSet>
#include <optional>

namespace ProcessSessions {

// How much of the process list a search reads.
enum class Scan {
    // Processes numbered below every session leader are skipped: numbers are given
    // out upwards, so they started before it. Cheap, and exact unless the numbering
    // wrapped and passed a leader again during the sessions' life: for sessions
    // whose leader has just ended.
    sinceLeaders,
    every,  // for sessions that may be old
};

// The live members of each of `sessions`, by session.
QMultiHash<pid_t, pid_t> members(const QSet<pid_t>& sessions, Scan scan);

// When `pid` started, in clock ticks since the machine's boot; nothing when it runs no more.
std::optional<quint64> startedAt(pid_t pid);

// True when `pid` runs no more: there is no such process, or only a zombie waiting to be reaped.
bool hasEnded(pid_t pid);

// Kills every member of the sessions (searching every process) with SIGKILL, again while new ones appear (a
// member may fork while the others are being killed). Gives how many were killed.
int killAll(const QSet<pid_t>& sessions);

}  // namespace ProcessSessions
