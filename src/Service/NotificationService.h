#pragma once
// System notifications that plugins ask for. Every notification is shown, also
// while the application is in front.
#include <QString>
#include <optional>

#include "Util/Rx/Observable.h"

class NotificationService {
public:
    static NotificationService& shared();

    // One step of the start-up chain: delivers true and completes.
    rx::Observable<bool> setup();

    // Either part may be absent; main thread.
    void postSystemNotification(const std::optional<QString>& title, const std::optional<QString>& content);

private:
    NotificationService() = default;
};
