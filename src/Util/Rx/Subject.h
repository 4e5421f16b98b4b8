/*
 * Sends events to a changing set of emitters kept in a shared State. Sending copies the list under
 * the mutex and calls the emitters after releasing it, so a subscriber may subscribe, unsubscribe
 * or emit from its callback. The first error or completion is stored as the ending and empties the
 * list, so later values reach nobody.
 */
#pragma once
#include <map>

#include "Util/Rx/Observable.h"

namespace rx {

// A hot sequence: values go to the observers subscribed at that moment. After
// an error or completion, later subscribers receive only that end.
template <typename T>
class Subject {
  public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void onNext(const T& value) {
        for (const auto& emitter : snapshot()) emitter->onNext(value);
    }

    void onError(const VxError& error) {
        for (const auto& emitter : end(Ending{error})) emitter->onError(error);
    }

    void onCompleted() {
        for (const auto& emitter : end(Ending{})) emitter->onCompleted();
    }

    Observable<T> asObservable() const {
        // Captures the State rather than the Subject, so subscribing and unsubscribing still work
        // once the Subject is gone.
        return Observable<T>::create([state = state_](EmitterPtr<T> emitter) {
            std::optional<Ending> ending;
            quint64 id = 0;
            {
                // Checking for the end and registering share one lock; an end arriving between
                // them would leave this emitter registered and never told.
                std::lock_guard lock(state->mutex);
                ending = state->ending;
                if (!ending) {
                    id = ++state->nextID;
                    state->observers.emplace(id, emitter);
                }
            }
            if (ending) {
                ending->error ? emitter->onError(*ending->error) : emitter->onCompleted();
                return Disposable();
            }
            return Disposable([state, id] {
                std::lock_guard lock(state->mutex);
                state->observers.erase(id);
            });
        });
    }

  private:
    // No error means normal completion.
    struct Ending {
        std::optional<VxError> error;
    };
    struct State {
        std::mutex mutex;
        quint64 nextID = 0;
        std::map<quint64, EmitterPtr<T>> observers;
        std::optional<Ending> ending;
    };

    // An emitter disposed after the copy was taken drops the value itself.
    std::vector<EmitterPtr<T>> snapshot() const {
        std::lock_guard lock(state_->mutex);
        std::vector<EmitterPtr<T>> emitters;
        for (const auto& [id, emitter] : state_->observers) emitters.push_back(emitter);
        return emitters;
    }

    std::vector<EmitterPtr<T>> end(Ending ending) {
        std::lock_guard lock(state_->mutex);
        // A second end finds nobody to tell and leaves the first one stored.
        if (state_->ending) return {};
        state_->ending = std::move(ending);
        std::vector<EmitterPtr<T>> emitters;
        for (const auto& [id, emitter] : state_->observers) emitters.push_back(emitter);
        state_->observers.clear();
        return emitters;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace rx
