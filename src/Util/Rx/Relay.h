#pragma once
#include <map>

#include "Util/Rx/Observable.h"

namespace rx {

// Holds a current value and replays it to every new subscriber; never ends.
// The replay happens under the relay's lock so that a subscriber never sees an
// older value after a newer one.
template <typename T>
class Relay {
  public:
    explicit Relay(T initial = T()) { state_->value = std::move(initial); }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    T value() const {
        std::lock_guard lock(state_->mutex);
        return state_->value;
    }

    void accept(T value) {
        std::vector<EmitterPtr<T>> emitters;
        {
            std::lock_guard lock(state_->mutex);
            state_->value = value;
            for (const auto& [id, emitter] : state_->observers) emitters.push_back(emitter);
        }
        for (const auto& emitter : emitters) emitter->onNext(value);
    }

    Observable<T> asObservable() const {
        return Observable<T>::create([state = state_](EmitterPtr<T> emitter) {
            quint64 id;
            {
                std::lock_guard lock(state->mutex);
                id = ++state->nextID;
                state->observers.emplace(id, emitter);
                emitter->onNext(state->value);
            }
            return Disposable([state, id] {
                std::lock_guard lock(state->mutex);
                state->observers.erase(id);
            });
        });
    }

  private:
    struct State {
        // Recursive: a subscriber told under the lock may read, accept or unsubscribe.
        std::recursive_mutex mutex;
        T value;
        quint64 nextID = 0;
        std::map<quint64, EmitterPtr<T>> observers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace rx
