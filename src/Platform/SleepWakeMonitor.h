#pragma once
// Tells when the machine wakes from sleep: logind's PrepareForSleep(false)
// on the system bus. Without a bus or logind it stays silent.
#include <QDBusConnection>
#include <QObject>

class SleepWakeMonitor : public QObject {
    Q_OBJECT
public:
    // Main thread. The bus is the system bus but for tests.
    explicit SleepWakeMonitor(QDBusConnection bus = QDBusConnection::systemBus());

signals:
    // The machine has just woken up.
    void didWake();

private slots:
    void prepareForSleep(bool sleeping);
};
