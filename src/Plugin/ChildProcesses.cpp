/*
 * Keeps the running process groups by plugin and kills them on request. A child is added when it
 * starts and removed when it has exited; whatever is still listed when its plugin or the
 * application ends is killed and forgotten.
 */
#include "Plugin/ChildProcesses.h"

#include <csignal>

#include "Util/Log.h"

// A negative id signals the whole group. The fallback reaches the child itself, since a group
// carries its leader's process id.
void ChildProcesses::killGroup(pid_t group) {
    // A child killed between its start and making its group has no group yet.
    if (::kill(-group, SIGKILL) != 0) ::kill(group, SIGKILL);
}

ChildProcesses& ChildProcesses::shared() {
    static ChildProcesses* children = new ChildProcesses();  // quitting may still use it
    return *children;
}

void ChildProcesses::add(const QString& identifier, pid_t group) {
    std::lock_guard lock(mutex_);
    groups_.insert(identifier, group);
}

void ChildProcesses::remove(const QString& identifier, pid_t group) {
    std::lock_guard lock(mutex_);
    // Removes this one pair; the plugin's other groups stay listed.
    groups_.remove(identifier, group);
}

void ChildProcesses::end(const QString& identifier) {
    std::lock_guard lock(mutex_);
    const QList<pid_t> ended = groups_.values(identifier);
    if (ended.isEmpty()) return;
    for (const pid_t group : ended) killGroup(group);
    groups_.remove(identifier);
    pluginInfo(QStringLiteral("Ended running child processes: ") + QString::number(ended.size()), identifier);
}

void ChildProcesses::endAll() {
    std::lock_guard lock(mutex_);
    // The const view keeps the loop from detaching the shared hash into a copy.
    for (const pid_t group : std::as_const(groups_)) killGroup(group);
    if (!groups_.isEmpty())
        logInfo(QStringLiteral("Ended running child processes: ") + QString::number(groups_.size()));
    groups_.clear();
}

QList<pid_t> ChildProcesses::groups(const QString& identifier) const {
    std::lock_guard lock(mutex_);
    return groups_.values(identifier);
}
