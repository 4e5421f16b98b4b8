/*
 * Builds event chains out of a stored subscribe function. subscribe() wraps the observer in an
 * Emitter, passes it to that function and gives the Disposable it returns to the emitter as its
 * upstream. An operator returns a new Observable that subscribes to its source when it is itself
 * subscribed, so events run down from emitter to emitter while disposal runs up through the
 * upstreams. Counters and remembered values are created inside the subscribe lambda, so two
 * subscriptions don't affect each other. Locks guarding them are released before an event is
 * passed on.
 */
#pragma once
// A cold observable sequence: nothing runs until it is subscribed, and each
// subscription runs the sequence anew. Events are delivered synchronously on
// the thread that produces them unless observeOnMain() moves them.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include "Util/MainThread.h"
#include "Util/Rx/Emitter.h"

namespace rx {

// Holds nothing but the subscribe function. Operators capture *this by copy, so a source may go
// out of scope before the sequence derived from it is subscribed.
template <typename T>
class Observable {
  public:
    using SubscribeFunction = std::function<Disposable(EmitterPtr<T>)>;

    // The function receives the subscription's emitter and returns what ends the work it started.
    static Observable create(SubscribeFunction subscribe) { return Observable(std::move(subscribe)); }

    static Observable just(T value) {
        return create([value = std::move(value)](EmitterPtr<T> emitter) {
            emitter->onNext(value);
            emitter->onCompleted();
            return Disposable();
        });
    }

    static Observable error(VxError error) {
        return create([error = std::move(error)](EmitterPtr<T> emitter) {
            emitter->onError(error);
            return Disposable();
        });
    }

    static Observable empty() {
        return create([](EmitterPtr<T> emitter) {
            emitter->onCompleted();
            return Disposable();
        });
    }

    // Dropping the returned handle doesn't end the subscription; only dispose() on it or a copy
    // does.
    Disposable subscribe(Observer<T> observer) const {
        auto emitter = std::make_shared<Emitter<T>>(std::move(observer));
        // The function may run the whole sequence before it returns, as just() does. The emitter
        // has then already ended, and setUpstream() disposes what it is given at once.
        emitter->setUpstream(subscribe_(emitter));
        return Disposable([emitter] { emitter->dispose(); });
    }

    // Callbacks left empty are skipped, so without onError a failure ends the subscription
    // silently.
    Disposable subscribe(std::function<void(const T&)> onNext, std::function<void(const VxError&)> onError = {},
                         std::function<void()> onCompleted = {}) const {
        return subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }

    template <typename F, typename U = std::invoke_result_t<F, const T&>>
    Observable<U> map(F transform) const {
        return Observable<U>::create([source = *this, transform](EmitterPtr<U> emitter) {
            return source.subscribe([emitter, transform](const T& value) { emitter->onNext(transform(value)); },
                                    forwardError(emitter), forwardCompletion(emitter));
        });
    }

    // Merges the sequences made from each value; completes when this one and all made ones have completed.
    template <typename F, typename U = typename std::invoke_result_t<F, const T&>::ValueType>
    Observable<U> flatMap(F makeInner) const {
        // An error from the source or from an inner sequence ends the emitter, whose upstream is
        // the Disposable returned below, so the source and the other inner sequences end with it.
        return Observable<U>::create([source = *this, makeInner](EmitterPtr<U> emitter) {
            auto inners = std::make_shared<CompositeDisposable>();
            // Counts the running sequences, starting at 1 for the source itself. With two
            // unfinished inner ones it stands at 3; the source completing makes it 2, and the last
            // inner one to finish sees fetch_sub return 1 and completes the result.
            auto active = std::make_shared<std::atomic<int>>(1);
            auto finishOne = [emitter, active] {
                if (active->fetch_sub(1) == 1) emitter->onCompleted();
            };
            Disposable outer = source.subscribe(
                [emitter, makeInner, inners, active, finishOne](const T& value) {
                    // Counted before subscribing because an inner sequence such as just()
                    // completes inside subscribe(). Counted afterwards, it would take the count
                    // from 1 to 0 and complete the result while the source still runs.
                    active->fetch_add(1);
                    inners->add(makeInner(value).subscribe([emitter](const U& inner) { emitter->onNext(inner); },
                                                           forwardError(emitter), finishOne));
                },
                forwardError(emitter), finishOne);
            // The source goes first so that it stops making inner sequences. One still being
            // subscribed at that moment is disposed when it is added to the already disposed
            // composite.
            return Disposable([outer, inners] {
                outer.dispose();
                inners->dispose();
            });
        });
    }

    // With count 2 the first two values see 0 and 1 and are dropped; the third sees 2 and passes.
    // A count of zero or less lets everything through.
    Observable skip(int count) const {
        return create([source = *this, count](EmitterPtr<T> emitter) {
            auto seen = std::make_shared<std::atomic<int>>(0);
            return source.subscribe(
                [emitter, seen, count](const T& value) {
                    if (seen->fetch_add(1) >= count) emitter->onNext(value);
                },
                forwardError(emitter), forwardCompletion(emitter));
        });
    }

    // Compares with the previous value only, so 1, 1, 2, 1 comes out as 1, 2, 1. T needs
    // operator==.
    Observable distinctUntilChanged() const {
        return create([source = *this](EmitterPtr<T> emitter) {
            struct Last {
                std::mutex mutex;
                std::optional<T> value;
            };
            auto last = std::make_shared<Last>();
            return source.subscribe(
                [emitter, last](const T& value) {
                    {
                        std::lock_guard lock(last->mutex);
                        if (last->value && *last->value == value) return;
                        last->value = value;
                    }
                    // Sent after the lock is released: a subscriber that makes the source emit
                    // again would otherwise lock the same mutex twice on one thread.
                    emitter->onNext(value);
                },
                forwardError(emitter), forwardCompletion(emitter));
        });
    }

    // Delivers every event on the main thread, in order. On the main thread with
    // nothing queued before it, an event is delivered at once.
    Observable observeOnMain() const {
        return create([source = *this](EmitterPtr<T> emitter) {
            // Events posted to the main thread that have not begun to run.
            auto queued = std::make_shared<std::atomic<int>>(0);
            auto deliver = [queued](std::function<void()> event) {
                // Being on the main thread is not enough. If a worker has posted A and the main
                // thread then produces B before A runs, B must be queued too or it would overtake
                // A.
                if (isMainThread() && queued->load() == 0) {
                    event();
                    return;
                }
                queued->fetch_add(1);
                postToMain([queued, event = std::move(event)] {
                    // Lowered before the event runs, so an event that this one triggers on the
                    // main thread can go out directly when nothing else waits.
                    queued->fetch_sub(1);
                    event();
                });
            };
            // Errors and completion take the same route as values; sent directly, they would end
            // the emitter and the values still queued would be dropped.
            return source.subscribe(
                [emitter, deliver](const T& value) { deliver([emitter, value] { emitter->onNext(value); }); },
                [emitter, deliver](const VxError& error) { deliver([emitter, error] { emitter->onError(error); }); },
                [emitter, deliver] { deliver([emitter] { emitter->onCompleted(); }); });
        });
    }

    // Emits a value only after `milliseconds` pass without a newer one, on the main
    // thread. A value still waiting when the sequence completes is emitted first.
    Observable debounce(int milliseconds) const {
        return create([source = *this, milliseconds](EmitterPtr<T> emitter) {
            // The newest value not yet emitted, and a number that goes up with each value so that
            // a timer can tell whether its own value is still the newest.
            struct Pending {
                std::mutex mutex;
                std::optional<T> value;
                quint64 generation = 0;
            };
            auto pending = std::make_shared<Pending>();
            // Given a generation, emits only if no newer value has come since; given nullopt,
            // emits whatever waits. Swapping the value out means it is emitted once, whichever
            // call gets there first.
            auto flush = [emitter, pending](std::optional<quint64> onlyGeneration) {
                std::optional<T> value;
                {
                    std::lock_guard lock(pending->mutex);
                    if (onlyGeneration && *onlyGeneration != pending->generation) return;
                    value.swap(pending->value);
                }
                if (value) emitter->onNext(*value);
            };
            // With 100 ms and values at 0 and 50, the timer due at 100 carries generation 1, finds
            // 2 and does nothing; the one due at 150 matches and emits. An error is forwarded at
            // once, which ends the emitter, so a value still waiting is lost.
            return source.subscribe(
                [pending, flush, milliseconds](const T& value) {
                    quint64 generation;
                    {
                        std::lock_guard lock(pending->mutex);
                        pending->value = value;
                        generation = ++pending->generation;
                    }
                    // The timer is started from the main thread because it needs a running event
                    // loop, which a worker thread may not have. The wait therefore counts from
                    // when this posted call runs.
                    postToMain([flush, generation, milliseconds] {
                        QTimer::singleShot(milliseconds, QCoreApplication::instance(),
                                           [flush, generation] { flush(generation); });
                    });
                },
                forwardError(emitter),
                [emitter, flush] {
                    // Flushing must come before completing, since the emitter drops values after
                    // its end. Timers that fire later find no value left.
                    postToMain([emitter, flush] {
                        flush(std::nullopt);
                        emitter->onCompleted();
                    });
                });
        });
    }

    using ValueType = T;

  private:
    explicit Observable(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}

    // A template on U because map() and flatMap() forward to an emitter of another type than T.
    // The callback shares ownership of the emitter and so keeps it alive while the source can
    // still call it.
    template <typename U>
    static std::function<void(const VxError&)> forwardError(const EmitterPtr<U>& emitter) {
        return [emitter](const VxError& error) { emitter->onError(error); };
    }

    template <typename U>
    static std::function<void()> forwardCompletion(const EmitterPtr<U>& emitter) {
        return [emitter] { emitter->onCompleted(); };
    }

    template <typename>
    friend class Observable;

    SubscribeFunction subscribe_;
};

// The latest value of every source, as a tuple, each time one of them emits,
// once all have emitted at least once. Fails with the first error; completes
// when every source has completed. Emits on the thread of the emitting source.
template <typename... Ts>
Observable<std::tuple<Ts...>> combineLatest(const Observable<Ts>&... sources) {
    static_assert(sizeof...(Ts) >= 2 && sizeof...(Ts) <= 4, "combineLatest takes two to four sources");
    using Values = std::tuple<Ts...>;
    return Observable<Values>::create([sources...](EmitterPtr<Values> emitter) {
        // An empty optional marks a source that has not emitted yet.
        struct State {
            std::mutex mutex;
            std::tuple<std::optional<Ts>...> latest;
            int completed = 0;
        };
        auto state = std::make_shared<State>();
        auto subscriptions = std::make_shared<CompositeDisposable>();
        // Copies the tuple under the lock and emits it after. If the first source emits 1 and 2
        // before the second emits 5, the only result so far is (2, 5).
        auto emitLatest = [emitter, state] {
            std::optional<Values> values;
            {
                std::lock_guard lock(state->mutex);
                const bool complete =
                    std::apply([](const auto&... each) { return (each.has_value() && ...); }, state->latest);
                if (complete) {
                    values = std::apply([](const auto&... each) { return Values(*each...); }, state->latest);
                }
            }
            if (values) emitter->onNext(*values);
        };
        // A source's emitter passes on at most one completion, so the count reaches the number of
        // sources once. A source that completes without a value leaves the result without any
        // values, yet it still completes.
        auto completeOne = [emitter, state] {
            bool all;
            {
                std::lock_guard lock(state->mutex);
                all = ++state->completed == static_cast<int>(sizeof...(Ts));
            }
            if (all) emitter->onCompleted();
        };
        // Subscribes in argument order. A source that emits synchronously runs before the next one
        // is subscribed, so of its values only the last is there to be combined.
        auto subscribeEach = [&]<std::size_t... I>(std::index_sequence<I...>) {
            (subscriptions->add(std::get<I>(std::tie(sources...))
                                    .subscribe(
                                        [state, emitLatest](const std::tuple_element_t<I, Values>& value) {
                                            {
                                                std::lock_guard lock(state->mutex);
                                                std::get<I>(state->latest) = value;
                                            }
                                            emitLatest();
                                        },
                                        [emitter](const VxError& error) { emitter->onError(error); }, completeOne)),
             ...);
        };
        subscribeEach(std::index_sequence_for<Ts...>{});
        // If a source failed while being subscribed, the emitter has already ended, and this is
        // disposed as soon as it is returned, which ends the sources subscribed after it as well.
        return Disposable([subscriptions] { subscriptions->dispose(); });
    });
}

}  // namespace rx
