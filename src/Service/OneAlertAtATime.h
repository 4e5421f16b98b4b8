#pragma once
// One alert of a kind up at a time: while one is up, later ones of that kind are only
// logged, so that a loop of links or files cannot bury the desktop in alerts. Any thread.
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

#include "Service/AlertRequest.h"

class OneAlertAtATime {
  public:
    // `show` puts an alert up (VxApp::showAlertWindow in the application).
    explicit OneAlertAtATime(std::function<void(AlertRequest)> show);

    // Puts the alert up; while an earlier one is still up, logs `whenOneIsUp` instead.
    void show(AlertRequest request, const QString& whenOneIsUp);

  private:
    std::function<void(AlertRequest)> show_;
    std::mutex mutex_;
    // Held by the actions of the alert that is up, which the alert lets go once it is
    // answered or dismissed.
    std::weak_ptr<const bool> alertUp_;
};
