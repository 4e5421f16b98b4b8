#include "Platform/ChildProcesses.h"

#include <algorithm>
#include <csignal>

#include "Platform/ProcessSessions.h"
#include "Util/Log.h"

namespace {
// Kills a child's process group; call only while the child is not yet reaped.
void killGroup(pid_t group) {
    // A child killed between its start and making its group has no group yet.
    if (::kill(-group, SIGKILL) != 0) ::kill(group, SIGKILL);
}
}  // namespace

void ChildProcesses::killSession(pid_t session) {
    killGroup(session);  // the child's own group at once, then the rest of its session
    ProcessSessions::killAll({session});
}

ChildProcesses& ChildProcesses::shared() {
    static ChildProcesses* children = new ChildProcesses();  // quitting may still use it
    return *children;
}

void ChildProcesses::add(const QString& identifier, pid_t session) {
    std::lock_guard lock(mutex_);
    // A number given to a new leader belongs to no older session any more.
    for (auto entry = sessions_.begin(); entry != sessions_.end();) {
        entry = entry.value() == session ? sessions_.erase(entry) : std::next(entry);
    }
    sessions_.insert(identifier, session);
}

void ChildProcesses::leaderEnded(const QString& identifier, pid_t session) {
    // The leader was reaped, so its number may go to a new process once the session
    // empties. While the session has members the number stays taken.
    const bool lingers =
        ::kill(-session, 0) == 0 || !ProcessSessions::members({session}, ProcessSessions::Scan::sinceLeaders).isEmpty();
    if (lingers) {
        pluginDebug(QStringLiteral("A child ended and left processes running."), identifier);
        return;
    }
    std::lock_guard lock(mutex_);
    sessions_.remove(identifier, session);
}

int ChildProcesses::liveProcesses(const QString& identifier) {
    std::lock_guard lock(mutex_);
    const QList<pid_t> listed = sessions_.values(identifier);
    if (listed.isEmpty()) return 0;
    const QMultiHash<pid_t, pid_t> alive =
        ProcessSessions::members({listed.begin(), listed.end()}, ProcessSessions::Scan::every);
    forgetEmptied(listed, alive);
    return int(alive.size());
}

void ChildProcesses::forgetEmptied(const QList<pid_t>& listed, const QMultiHash<pid_t, pid_t>& alive) {
    // Forgotten here, before their numbers can be given out again.
    for (const pid_t session : listed) {
        if (!alive.contains(session)) sessions_.remove(sessions_.key(session), session);
    }
}

ChildProcesses::Round ChildProcesses::holdBound(ProcessSessions::Scan scan) {
    std::lock_guard lock(mutex_);
    Round round;
    if (sessions_.isEmpty()) return round;
    const QList<pid_t> listed = sessions_.values();
    const QMultiHash<pid_t, pid_t> alive = ProcessSessions::members({listed.begin(), listed.end()}, scan);
    round.live = int(alive.size());
    for (const QString& identifier : sessions_.uniqueKeys()) {
        if (identifier.isEmpty()) continue;  // the application's own children are not bound
        QList<pid_t> running;
        for (const pid_t session : sessions_.values(identifier)) running += alive.values(session);
        if (running.size() < kMaxLiveProcesses) toldPastBound_.remove(identifier);
        if (running.size() <= kMaxLiveProcesses) continue;
        QList<Started> started;
        for (const pid_t pid : running) {
            if (const std::optional<quint64> at = ProcessSessions::startedAt(pid)) started.append({pid, *at});
        }
        int ended = 0;
        for (const pid_t pid : pastBound(started, kMaxLiveProcesses)) {
            if (::kill(pid, SIGKILL) == 0) ++ended;
        }
        round.ended += ended;
        if (ended > 0 && !toldPastBound_.contains(identifier)) {
            toldPastBound_.insert(identifier);
            pluginError(QStringLiteral("Too many child processes: the plugin had %1 running; ended the %2 started "
                                       "last, as no more than %3 may run at once.")
                            .arg(running.size())
                            .arg(ended)
                            .arg(kMaxLiveProcesses),
                        identifier);
        }
    }
    if (scan == ProcessSessions::Scan::every) forgetEmptied(listed, alive);
    round.listed = !sessions_.isEmpty();
    return round;
}

QList<pid_t> ChildProcesses::pastBound(QList<Started> running, int bound) {
    if (running.size() <= bound) return {};
    // Starts within one clock tick are told apart by their numbers, given out upwards.
    std::sort(running.begin(), running.end(),
              [](const Started& a, const Started& b) { return a.at != b.at ? a.at > b.at : a.pid > b.pid; });
    QList<pid_t> past;
    for (qsizetype i = 0; i < running.size() - bound; ++i) past.append(running[i].pid);
    return past;
}

void ChildProcesses::end(const QString& identifier) {
    std::lock_guard lock(mutex_);
    const QList<pid_t> ended = sessions_.values(identifier);
    if (ended.isEmpty()) return;
    const int killed = ProcessSessions::killAll({ended.begin(), ended.end()});
    sessions_.remove(identifier);
    toldPastBound_.remove(identifier);
    if (killed > 0) pluginInfo(QStringLiteral("Ended running child processes: ") + QString::number(killed), identifier);
}

void ChildProcesses::endAll() {
    std::lock_guard lock(mutex_);
    if (sessions_.isEmpty()) return;
    const QList<pid_t> ended = sessions_.values();
    const int killed = ProcessSessions::killAll({ended.begin(), ended.end()});
    if (killed > 0) logInfo(QStringLiteral("Ended running child processes: ") + QString::number(killed));
    sessions_.clear();
    toldPastBound_.clear();
}

QList<pid_t> ChildProcesses::sessions(const QString& identifier) const {
    std::lock_guard lock(mutex_);
    return sessions_.values(identifier);
}
