/*
 * Keeps observers in a map under a lock and calls them by name. post() copies the matching
 * handlers under the lock and runs them after releasing it; notifications() wraps adding and
 * removing an observer as a sequence.
 */
#include "Util/NotificationCenter.h"

#include <vector>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, Handler handler) {
    std::lock_guard lock(mutex_);
    const Token token = ++nextToken_;
    // Shared, so that a handler removed during a post stays alive until that post has called it.
    observers_.emplace(token, Entry{name, std::make_shared<Handler>(std::move(handler))});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(mutex_);
    observers_.erase(token);
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
    // Observers run outside the lock, so one may add or remove observers while handling.
    std::vector<std::shared_ptr<Handler>> handlers;
    {
        std::lock_guard lock(mutex_);
        // The map is ordered by token, so observers are called in the order they were added.
        for (const auto& [token, entry] : observers_) {
            if (entry.name == name) handlers.push_back(entry.handler);
        }
    }
    const Notification notification{name, userInfo};
    for (const auto& handler : handlers) (*handler)(notification);
}

rx::Observable<Notification> NotificationCenter::notifications(const QString& name) {
    return rx::Observable<Notification>::create([this, name](rx::EmitterPtr<Notification> emitter) {
        const Token token = addObserver(name, [emitter](const Notification& note) { emitter->onNext(note); });
        // Holds a plain pointer to the center, which must outlive the subscription.
        return rx::Disposable([this, token] { removeObserver(token); });
    });
}
