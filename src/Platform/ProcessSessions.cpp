#include "Platform/ProcessSessions.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

struct ProcessStat {
    char state = 0;
    pid_t session = 0;
    quint64 started = 0;  // clock ticks since boot
};

// The start of a small kernel text file, NUL-ended, or false when it cannot be read.
template <size_t size>
bool readKernelText(const char* path, char (&text)[size]) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t read = ::read(fd, text, size - 1);
    ::close(fd);
    if (read <= 0) return false;
    text[read] = '\0';
    return true;
}

// The state, session and start time fields of /proc/PID/stat. The command name before them
// may hold spaces and parentheses, so the fields are counted from its last ')'.
std::optional<ProcessStat> readStat(pid_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    char text[1024];
    if (!readKernelText(path, text)) return std::nullopt;
    const char* end = std::strrchr(text, ')');
    if (end == nullptr) return std::nullopt;
    ProcessStat stat;
    int parent = 0, group = 0, session = 0;
    unsigned long long started = 0;
    // state, parent, group, session, then 15 fields up to the start time.
    if (std::sscanf(end + 1, " %c %d %d %d %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu",
                    &stat.state, &parent, &group, &session, &started) != 5) {
        return std::nullopt;
    }
    stat.session = pid_t(session);
    stat.started = quint64(started);
    return stat;
}

// The last process number the kernel gave out, or nothing when it does not say.
std::optional<pid_t> lastPid() {
    char text[32];
    if (!readKernelText("/proc/sys/kernel/ns_last_pid", text)) return std::nullopt;
    return pid_t(std::atol(text));
}

}  // namespace

namespace ProcessSessions {

QMultiHash<pid_t, pid_t> members(const QSet<pid_t>& sessions, Scan scan) {
    QMultiHash<pid_t, pid_t> found;
    if (sessions.isEmpty()) return found;
    pid_t lowest = 1;
    if (scan == Scan::sinceLeaders) {
        const pid_t oldest = *std::min_element(sessions.begin(), sessions.end());
        const std::optional<pid_t> last = lastPid();
        // A last number below a leader's means the numbering wrapped: everything is read.
        if (last && *last >= oldest) lowest = oldest;
    }
    DIR* folder = ::opendir("/proc");
    if (folder == nullptr) return found;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || number < lowest) continue;
        const std::optional<ProcessStat> stat = readStat(pid_t(number));
        if (stat && stat->state != 'Z' && sessions.contains(stat->session)) found.insert(stat->session, pid_t(number));
    }
    ::closedir(folder);
    return found;
}

std::optional<quint64> startedAt(pid_t pid) {
    const std::optional<ProcessStat> stat = readStat(pid);
    if (!stat || stat->state == 'Z') return std::nullopt;
    return stat->started;
}

bool hasEnded(pid_t pid) {
    const std::optional<ProcessStat> stat = readStat(pid);
    return !stat || stat->state == 'Z';
}

int killAll(const QSet<pid_t>& sessions) {
    int killed = 0;
    // A few rounds: each kill is immediate, so only members forked during a round remain.
    for (int round = 0; round < 8; ++round) {
        const QMultiHash<pid_t, pid_t> alive = members(sessions, Scan::every);
        if (alive.isEmpty()) break;
        for (const pid_t pid : alive) {
            if (::kill(pid, SIGKILL) == 0) ++killed;
        }
    }
    return killed;
}

}  // namespace ProcessSessions
