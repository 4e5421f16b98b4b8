#pragma once
// Tells the user when the desktop opened nothing for a link or file the
// application handed it (no program for its kind, or the program failed), which
// otherwise only the log would say. One alert at a time: while one is up, later
// refusals are only logged, so that a plugin opening links in a loop cannot bury
// the desktop in alerts. Main thread.
#include <QString>
#include <functional>

#include "Service/AlertRequest.h"
#include "Service/OneAlertAtATime.h"

class DesktopRefusalAlerts {
  public:
    // `show` puts an alert up (VxApp::showAlertWindow in the application).
    explicit DesktopRefusalAlerts(std::function<void(AlertRequest)> show);

    // The desktop did not open `shown`, the link or file as the log names it. The
    // alert names it whole when short, else its start and end around "…".
    void refused(const QString& shown);

  private:
    OneAlertAtATime alerts_;
};
