/*
 * Runs what ends a subscription, with no lock of its own held while the action runs, so an action
 * may call back into the same handle or container. Both containers swap their list out under the
 * mutex and then dispose the items in the order they were added.
 */
#include "Util/Rx/Disposable.h"

namespace rx {

Disposable::Disposable(std::function<void()> action) : state_(std::make_shared<State>()) {
    state_->action = std::move(action);
}

void Disposable::dispose() const {
    if (!state_) return;
    std::function<void()> action;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->disposed) return;
        state_->disposed = true;
        action = std::move(state_->action);
        // A moved-from std::function has an unspecified value, so it is cleared explicitly.
        state_->action = nullptr;
    }
    if (action) action();
}

bool Disposable::isDisposed() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->disposed;
}

void DisposeBag::add(Disposable disposable) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(disposable));
}

void DisposeBag::dispose() {
    std::vector<Disposable> items;
    {
        std::lock_guard lock(mutex_);
        items.swap(items_);
    }
    for (const Disposable& item : items) item.dispose();
}

void CompositeDisposable::add(Disposable disposable) {
    {
        std::lock_guard lock(mutex_);
        if (!disposed_) {
            items_.push_back(std::move(disposable));
            return;
        }
    }
    // Reached only when already disposed; done outside the lock because the action may use this
    // container.
    disposable.dispose();
}

void CompositeDisposable::dispose() {
    std::vector<Disposable> items;
    {
        std::lock_guard lock(mutex_);
        disposed_ = true;
        items.swap(items_);
    }
    for (const Disposable& item : items) item.dispose();
}

}  // namespace rx
