#pragma once
// The process groups of plugin children that are running now, by plugin
// identifier. Every child runs in a group of its own, so ending a group also
// ends whatever the script started from it. A plugin that is disabled, removed
// or reloaded ends its groups; the application ends them all when it quits.
// Any thread.
#include <sys/types.h>

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>

class ChildProcesses {
  public:
    static ChildProcesses& shared();

    // A child of the plugin started as the leader of `group`; it stays listed until removed.
    void add(const QString& identifier, pid_t group);
    // The child has exited; what it left in its group is the plugin's own business.
    void remove(const QString& identifier, pid_t group);

    // Kills the listed groups of the plugin, or of every plugin, and forgets them.
    void end(const QString& identifier);
    void endAll();

    QList<pid_t> groups(const QString& identifier) const;

    // Kills a listed child's whole group; call only while the child is not yet reaped.
    static void killGroup(pid_t group);

  private:
    ChildProcesses() = default;

    mutable std::mutex mutex_;  // guards groups_; kills are sent under it, so no group is ended after it left
    QMultiHash<QString, pid_t> groups_;
};
