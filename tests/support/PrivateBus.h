#pragma once
// A bus daemon of the test's own, so that D-Bus tests run the same with or
// without a session bus and never disturb the user's.
#include <QProcess>
#include <QString>

class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon could not be started.
    QString address() const { return address_; }

  private:
    QProcess daemon_;
    QString address_;
};
