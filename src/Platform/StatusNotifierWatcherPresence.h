#pragma once
// Whether a panel collects status items on a bus: the status-notifier watcher's
// name has an owner. Followed for as long as the object lives, since a panel may
// start after the application (both start at login) and may quit or restart.
// One object per bus is shared by every item there, so each change is told once.
// Main thread only.
#include <QObject>
#include <QString>
#include <memory>

class StatusNotifierWatcherPresence : public QObject {
    Q_OBJECT
  public:
    // The presence on that bus (an empty address means the session bus), followed
    // from the first call on and as long as anyone holds the answer.
    static std::shared_ptr<StatusNotifierWatcherPresence> on(const QString& busAddress = {});

    explicit StatusNotifierWatcherPresence(const QString& busAddress);

    bool isPresent() const { return present_; }

  signals:
    // The watcher came onto the bus or left it.
    void presenceChanged(bool present);
    // A watcher took the name, also from another: it knows none of the items yet.
    void watcherStarted();

  private:
    void setPresent(bool present);

    bool present_ = false;
};
