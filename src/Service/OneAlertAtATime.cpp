/*
 * The actions of the alert that is up share a token which this class only watches; once both
 * actions are destroyed the token expires and the next request passes.
 */
#include "Service/OneAlertAtATime.h"

#include "Util/Log.h"

OneAlertAtATime::OneAlertAtATime(std::function<void(AlertRequest)> show) : show_(std::move(show)) {}

void OneAlertAtATime::show(AlertRequest request, const QString& whenOneIsUp) {
    const auto up = std::make_shared<const bool>(true);
    {
        std::lock_guard lock(mutex_);
        if (!alertUp_.expired()) {
            logInfo(whenOneIsUp);
            return;
        }
        alertUp_ = up;
    }
    request.onConfirmed = [up, confirmed = std::move(request.onConfirmed)] {
        if (confirmed) confirmed();
    };
    request.onCancelled = [up, cancelled = std::move(request.onCancelled)] {
        if (cancelled) cancelled();
    };
    // Called after the lock is released, so `show_` may itself ask for another alert.
    show_(std::move(request));
}
