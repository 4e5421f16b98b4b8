#pragma once
// A logind "delay" lock on sleep: while it is held, logind waits (up to its
// configured delay) before the machine sleeps, so that the application can
// finish what it does on will-sleep and then let go. Main thread.
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

class SleepInhibitor : public QObject {
    Q_OBJECT
  public:
    explicit SleepInhibitor(QDBusConnection bus = QDBusConnection::systemBus());

    // Asks logind for the lock unless it is held or asked for; a refusal is logged.
    void take();
    // Lets go of the lock (or of the answer still to come).
    void release();
    bool isHeld() const { return lock_.isValid(); }

  signals:
    void taken();

  private:
    QDBusConnection bus_;
    QDBusUnixFileDescriptor lock_;
    bool asking_ = false;
    bool wanted_ = false;
};
