#pragma once
// The sessions of plugin children, by plugin identifier. Every child starts a
// session of its own, and what it starts stays in that session: background
// jobs, jobs with job control on, new process groups. A session stays listed
// after its child has ended for as long as something the child started still
// runs in it. A plugin that is disabled, removed or reloaded ends its sessions;
// the application ends them all when it quits. (A process that starts a session
// of its own leaves its plugin's reach.) A plugin holds at most kMaxLiveProcesses
// processes: no child starts while it has that many, and rounds of holdBound end
// those started past it. Any thread.
#include <sys/types.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <mutex>

#include "Platform/ProcessSessions.h"

class ChildProcesses {
  public:
    // How many processes one plugin may have running at once; past it no child starts,
    // and what its children start past it is ended.
    static constexpr int kMaxLiveProcesses = 64;

    // What one round of the bound found.
    struct Round {
        int live = 0;         // processes of all plugins running before the round's ends
        int ended = 0;        // processes the round ended
        bool listed = false;  // some plugin has sessions left to watch
    };
    // Ends, for each plugin with more than kMaxLiveProcesses processes running, those it
    // started last, down to the bound; the plugin is told once each time it passes it.
    // Sessions that emptied are forgotten when the whole process list is read.
    Round holdBound(ProcessSessions::Scan scan);

    // A running process and when it started (any clock that orders starts).
    struct Started {
        pid_t pid = 0;
        quint64 at = 0;
    };
    // The processes past the first `bound` to start, the later ones first.
    static QList<pid_t> pastBound(QList<Started> running, int bound);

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

    // Forgets the listed sessions with no live member.
    void forgetEmptied(const QList<pid_t>& listed, const QMultiHash<pid_t, pid_t>& alive);

    mutable std::mutex mutex_;  // guards the members; kills are sent under it, so no session is ended after it left
    QMultiHash<QString, pid_t> sessions_;
    QSet<QString> toldPastBound_;  // plugins told they passed the bound and not below it since
};
