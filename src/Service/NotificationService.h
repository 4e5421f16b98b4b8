#pragma once
// System notifications that plugins ask for. Every notification is shown, also
// while the application is in front.
#include <QString>
#include <optional>

#include "Util/Rx/Observable.h"

class DesktopNotifications;

class NotificationService {
  public:
    struct Dependencies {
        DesktopNotifications& notifications;  // the desktop's notification server
    };

    static NotificationService& shared();
    // The application uses `shared()`; tests make services of their own.
    explicit NotificationService(Dependencies dependencies) : dependencies_(dependencies) {}

    // One step of the start-up chain: delivers true and completes.
    rx::Observable<bool> setup();

    // Either part may be absent; main thread.
    void postSystemNotification(const std::optional<QString>& title, const std::optional<QString>& content);

  private:
    Dependencies dependencies_;
};
