#pragma once
// One running application per user: a later launch hands its links and
// package files to the running one over a local socket and exits.
// The socket (0600, in a private folder of the user's runtime folder) accepts
// only peers of the same user (SO_PEERCRED); a launch is one JSON line
// {"urls": [...]} with the texts unchanged, answered once received. A message
// that is too long, malformed or slow is dropped.
#include <QObject>
#include <QStringList>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    enum class Role {
        primary,      // this process holds the lock and runs the application
        secondary,    // another running instance holds it
        unavailable,  // no private folder for the lock: run without the check
    };

    // The folder holds the lock and the socket; it is made private (0700) when missing
    // and refused when it belongs to someone else or is open to others.
    explicit SingleInstance(QString folder = defaultFolder());
    ~SingleInstance() override;

    // <user runtime folder>/<bundle identifier>
    static QString defaultFolder();

    // Takes the instance lock; works before the application object exists.
    Role acquire();
    // Starts accepting launches from later processes; needs the application object.
    bool listen();

    // Hands the links and file URLs (texts, passed on unchanged) to the running
    // instance; true once it confirmed receipt. Blocking; works before the
    // application object exists.
    bool forward(const QStringList& urls, int timeoutMs = 3000) const;

  signals:
    // A later launch of the application with its URLs; empty for a plain start.
    void launched(const QStringList& urls);

  private:
    void accept();

    QString folder_;
    // A kernel lock on the lock file: it goes with the process however that ends.
    int lockFile_ = -1;
    QLocalServer* server_ = nullptr;
};
