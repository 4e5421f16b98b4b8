#pragma once
#include <map>

#include "Util/Rx/Observable.h"

namespace rx {

// Holds a current value and replays it to every new subscriber; never ends.
// A subscriber never sees an older value after a newer one: an accept delivers on
// its own thread while any other thread's accept waits for it, a value accepted
// during a delivery on the same thread (by a subscriber) ends the older value's
// delivery, and the replay happens under the lock that guards the value. Reading
// the value never waits for a delivery.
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
        std::lock_guard delivering(state_->delivery);
        std::vector<EmitterPtr<T>> emitters;
        quint64 generation = 0;
        {
            std::lock_guard lock(state_->mutex);
            state_->value = value;
            generation = ++state_->generation;
            for (const auto& [id, emitter] : state_->observers) emitters.push_back(emitter);
        }
        for (const auto& emitter : emitters) {
            // A subscriber accepted a newer value, and it has gone out to everyone.
            if (state_->generation != generation) return;
            emitter->onNext(value);
        }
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
        // Guards the value and the observers. Recursive: a subscriber told under it (the
        // replay) may read, accept or unsubscribe.
        std::recursive_mutex mutex;
        // Held through an accept's delivery; recursive for a subscriber that accepts.
        std::recursive_mutex delivery;
        T value;
        quint64 generation = 0;  // counts accepts; changed only under `delivery`
        quint64 nextID = 0;
        std::map<quint64, EmitterPtr<T>> observers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace rx
