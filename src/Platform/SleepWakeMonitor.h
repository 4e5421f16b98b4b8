#pragma once
// Tells when the machine is about to sleep and when it wakes: logind's
// PrepareForSleep(true / false) on the system bus. Without a bus or logind it
// stays silent.
#include <QDBusConnection>
#include <QObject>

class SleepWakeMonitor : public QObject {
    Q_OBJECT
  public:
    // Main thread. The bus is the system bus but for tests.
    explicit SleepWakeMonitor(QDBusConnection bus = QDBusConnection::systemBus());

  signals:
    // The machine is about to sleep; it waits only for holders of a sleep delay.
    void willSleep();
    // The machine has just woken up.
    void didWake();

  private slots:
    void prepareForSleep(bool sleeping);
};
