#pragma once
// Throttling on the main thread: the first value passes at once; values that
// arrive within the next `milliseconds` are held and only the latest of them
// passes when that time is over, which starts the next window. A window in
// which nothing arrives ends the throttling, so the next value passes at once.
// A value still held when the sequence completes passes before the completion.
#include <QCoreApplication>
#include <QTimer>

#include "Util/Rx/Observable.h"

namespace rx {

namespace detail {

template <typename T>
class ThrottleWindow : public std::enable_shared_from_this<ThrottleWindow<T>> {
  public:
    ThrottleWindow(EmitterPtr<T> emitter, int milliseconds) : emitter_(std::move(emitter)), ms_(milliseconds) {}

    // Any thread.
    void receive(const T& value) {
        {
            std::lock_guard lock(mutex_);
            if (open_) {
                held_ = value;
                return;
            }
            open_ = true;
        }
        onMain([value](ThrottleWindow& self) { self.pass(value); });
    }

    void complete() {
        onMain([](ThrottleWindow& self) {
            if (std::optional<T> value = self.takeHeld()) self.emitter_->onNext(*value);
            self.emitter_->onCompleted();
        });
    }

  private:
    void onMain(std::function<void(ThrottleWindow&)> work) {
        auto self = this->shared_from_this();
        if (isMainThread()) {
            work(*self);
        } else {
            postToMain([self, work = std::move(work)] { work(*self); });
        }
    }

    void pass(const T& value) {
        emitter_->onNext(value);
        if (emitter_->isDisposed()) return;
        QTimer::singleShot(ms_, QCoreApplication::instance(), [weak = this->weak_from_this()] {
            if (auto self = weak.lock()) self->windowEnded();
        });
    }

    void windowEnded() {
        std::optional<T> value;
        {
            std::lock_guard lock(mutex_);
            value.swap(held_);
            if (!value) {
                open_ = false;
                return;
            }
        }
        pass(*value);
    }

    std::optional<T> takeHeld() {
        std::lock_guard lock(mutex_);
        std::optional<T> value;
        value.swap(held_);
        return value;
    }

    EmitterPtr<T> emitter_;
    const int ms_;
    std::mutex mutex_;
    bool open_ = false;
    std::optional<T> held_;
};

}  // namespace detail

template <typename T>
Observable<T> throttle(const Observable<T>& source, int milliseconds) {
    return Observable<T>::create([source, milliseconds](EmitterPtr<T> emitter) {
        auto window = std::make_shared<detail::ThrottleWindow<T>>(emitter, milliseconds);
        return source.subscribe([window](const T& value) { window->receive(value); },
                                [emitter](const VxError& error) { emitter->onError(error); },
                                [window] { window->complete(); });
    });
}

}  // namespace rx
