#pragma once
#include <functional>
#include <memory>
#include <mutex>

#include "Util/Rx/Disposable.h"
#include "Util/VxError.h"

namespace rx {

// The value type of observables that only signal that something happened.
struct Unit {
    bool operator==(const Unit&) const = default;
};

template <typename T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void(const VxError&)> onError;
    std::function<void()> onCompleted;
};

// The receiving end of one subscription. It keeps the sequence's grammar: no
// event after an error, a completion or disposal. Ending the subscription
// drops the observer and the upstream, so no reference cycle outlives it.
template <typename T>
class Emitter {
  public:
    explicit Emitter(Observer<T> observer) : observer_(std::make_shared<Observer<T>>(std::move(observer))) {}

    void onNext(const T& value) {
        if (auto observer = current(); observer && observer->onNext) observer->onNext(value);
    }

    void onError(const VxError& error) {
        if (auto observer = stop(); observer && observer->onError) observer->onError(error);
    }

    void onCompleted() {
        if (auto observer = stop(); observer && observer->onCompleted) observer->onCompleted();
    }

    bool isDisposed() const {
        std::lock_guard lock(mutex_);
        return observer_ == nullptr;
    }

    void dispose() { stop(); }

    // What to dispose once the sequence ends; disposed at once if it has already ended.
    void setUpstream(Disposable upstream) {
        {
            std::lock_guard lock(mutex_);
            if (observer_ != nullptr) {
                upstream_ = std::move(upstream);
                return;
            }
        }
        upstream.dispose();
    }

  private:
    std::shared_ptr<Observer<T>> current() const {
        std::lock_guard lock(mutex_);
        return observer_;
    }

    std::shared_ptr<Observer<T>> stop() {
        std::shared_ptr<Observer<T>> observer;
        Disposable upstream;
        {
            std::lock_guard lock(mutex_);
            observer.swap(observer_);
            std::swap(upstream, upstream_);
        }
        upstream.dispose();
        return observer;
    }

    mutable std::mutex mutex_;
    std::shared_ptr<Observer<T>> observer_;
    Disposable upstream_;
};

template <typename T>
using EmitterPtr = std::shared_ptr<Emitter<T>>;

}  // namespace rx
