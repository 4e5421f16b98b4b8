#pragma once
// The sessions of plugin children, by plugin identifier. Every child starts a
// session of its own, and what it starts stays in that session: background
// jobs, jobs with job control on, new process groups. A session stays listed
// after its child has ended for as long as something the child started still
// runs in it. A plugin that is disabled, removed or reloaded ends its sessions;
// the application ends them all when it quits. (A process that starts a session
// of its own leaves its plugin's reach.) Any thread.
#include <sys/types.h>

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>

class ChildProcesses {
  public:
    // How many processes one plugin may have running at once; past it no child starts.
    static constexpr int kMaxLiveProcesses = 64;

    static ChildProcesses& shared();

    // A child of the plugin started as the leader of `session`.
    void add(const QString& identifier, pid_t session);
    // The session's leader has ended and been reaped; the session stays listed while
    // anything the leader started runs on in it.
    void leaderEnded(const QString& identifier, pid_t session);
    // How many processes the plugin's sessions hold now.
    int liveProcesses(const QString& identifier);

    // Kills everything in the listed sessions of the plugin, or of every plugin, and forgets them.
    void end(const QString& identifier);
    void endAll();

    QList<pid_t> sessions(const QString& identifier) const;

    // Kills a running child's session; call only while the child is listed and not yet reaped.
    static void killSession(pid_t session);

  private:
    ChildProcesses() = default;

    mutable std::mutex mutex_;  // guards sessions_; kills are sent under it, so no session is ended after it left
    QMultiHash<QString, pid_t> sessions_;
};
