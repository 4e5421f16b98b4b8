#include "Util/Rx/Disposable.h"

#include <algorithm>

namespace rx {

Disposable::Disposable(std::function<void()> action) : state_(std::make_shared<State>()) {
    state_->action = std::move(action);
}

Disposable::Disposable(std::function<void()> action, std::function<bool()> hasEnded) : Disposable(std::move(action)) {
    state_->hasEnded = std::move(hasEnded);
}

void Disposable::dispose() const {
    if (!state_) return;
    std::function<void()> action;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->disposed) return;
        state_->disposed = true;
        action = std::move(state_->action);
        state_->action = nullptr;
        state_->hasEnded = nullptr;
    }
    if (action) action();
}

bool Disposable::isDisposed() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->disposed;
}

bool Disposable::hasEnded() const {
    if (!state_) return false;
    std::function<bool()> hasEnded;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->disposed) return true;
        hasEnded = state_->hasEnded;
    }
    return hasEnded && hasEnded();
}

void DisposeBag::add(Disposable disposable) {
    std::lock_guard lock(mutex_);
    if (items_.size() >= pruneAt_) {
        std::erase_if(items_, [](const Disposable& item) { return item.hasEnded(); });
        pruneAt_ = std::max(kFirstPrune, items_.size() * 2);
    }
    items_.push_back(std::move(disposable));
}

std::size_t DisposeBag::count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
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
