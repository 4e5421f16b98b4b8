/*
 * Pins down how values, errors and completion travel from a source to its subscribers. Relays and
 * subjects are pushed from the test body, while Observable::create runs a producer for each
 * subscription; operators in between change, drop, combine or move the events, and a Recorder or a
 * captured local collects what arrives. Where no thread or timer is involved, delivery happens
 * during the call, so expectations follow it directly. The observeOnMain and debounce tests have
 * to run the main event loop first. Callbacks write to locals of the test, which must outlive the
 * last delivery.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <barrier>
#include <thread>

#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"
#include "Util/Rx/Subject.h"

using rx::Observable;

namespace {

// Runs the main event loop until the condition holds or two seconds pass.
bool spinUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asks once more, so a condition met by the last round of events counts even if the two
    // seconds are over.
    return condition();
}

// Collects the events of a subscription for comparison afterwards. The observer's callbacks hold a
// pointer to the recorder, so it must stay where it is for as long as events can arrive.
struct Recorder {
    std::vector<int> values;
    std::vector<QString> errors;
    int completions = 0;

    rx::Observer<int> observer() {
        return {[this](const int& v) { values.push_back(v); },
                [this](const VxError& e) { errors.push_back(e.message()); }, [this] { ++completions; }};
    }
};

}  // namespace

TEST(Relay, ReplaysCurrentValueThenFollowsChanges) {
    rx::Relay<int> relay(1);
    // Replaces the 1 before anyone subscribes, so a new subscriber is told 2 and never learns of
    // the 1.
    relay.accept(2);
    Recorder recorder;
    rx::Disposable subscription = relay.asObservable().subscribe(recorder.observer());
    relay.accept(3);
    EXPECT_EQ(recorder.values, (std::vector<int>{2, 3}));
    EXPECT_EQ(relay.value(), 3);

    subscription.dispose();
    relay.accept(4);
    EXPECT_EQ(recorder.values, (std::vector<int>{2, 3}));
    // Disposing ends the delivery silently; it is not reported as a completion.
    EXPECT_EQ(recorder.completions, 0);
}

// Two threads accept at once, round after round: whatever order their values went in,
// the subscriber's last one is the relay's value.
TEST(Relay, ConcurrentAcceptsReachSubscribersInAcceptOrder) {
    rx::Relay<int> relay(0);
    std::atomic<int> lastSeen{0};
    rx::Disposable subscription = relay.asObservable().subscribe([&lastSeen](const int& value) {
        // Gives the other accepting thread its chance to overtake this delivery.
        std::this_thread::yield();
        lastSeen.store(value);
    });
    constexpr int kRounds = 10000;
    // Three parties meet at each barrier: the two accepting threads and the main thread, which
    // compares the values between rounds.
    std::barrier roundStart(3);
    std::barrier roundEnd(3);
    const auto acceptEveryRound = [&](int offset) {
        for (int round = 0; round < kRounds; ++round) {
            roundStart.arrive_and_wait();
            // Gives each accept a value of its own: round 0 sends 1 and 2, round 1 sends 3 and 4.
            // A delivery in the wrong order therefore always leaves a different last value.
            relay.accept(round * 2 + offset);
            roundEnd.arrive_and_wait();
        }
    };
    std::thread first(acceptEveryRound, 1);
    std::thread second(acceptEveryRound, 2);
    int mismatches = 0;
    for (int round = 0; round < kRounds; ++round) {
        roundStart.arrive_and_wait();
        roundEnd.arrive_and_wait();
        // Both accepts of the round have returned, and the next round cannot start before this
        // thread reaches roundStart again, so neither side changes during the comparison.
        if (lastSeen.load() != relay.value()) ++mismatches;
    }
    first.join();
    second.join();
    EXPECT_EQ(mismatches, 0);
    subscription.dispose();
}

// A subscriber that accepts a new value while one is delivered: no one is told the
// older value after the newer one.
TEST(Relay, AValueAcceptedDuringDeliveryOvertakesTheOlderOne) {
    rx::Relay<int> relay(0);
    std::vector<int> first;
    std::vector<int> second;
    rx::Disposable correcting = relay.asObservable().subscribe([&](const int& value) {
        first.push_back(value);
        if (value < 0) relay.accept(-value);
    });
    rx::Disposable following = relay.asObservable().subscribe([&](const int& value) { second.push_back(value); });
    relay.accept(-5);
    EXPECT_EQ(first, (std::vector<int>{0, -5, 5}));
    // The first subscriber answers -5 by accepting 5 before the second one has been told of -5.
    // The second then gets 5, and the outdated -5 is left out for it.
    EXPECT_EQ(second, (std::vector<int>{0, 5}));
    EXPECT_EQ(relay.value(), 5);
    correcting.dispose();
    following.dispose();
}

TEST(Subject, DeliversOnlyToCurrentSubscribersAndReplaysItsEnd) {
    rx::Subject<int> subject;
    subject.onNext(1);
    Recorder early;
    // The returned Disposable is dropped here, yet the 2 below still arrives: letting go of it
    // does not end a subscription, only dispose() or a DisposeBag does.
    subject.asObservable().subscribe(early.observer());
    subject.onNext(2);
    subject.onError(VxError::app("boom"));
    // Comes after the error that ended the subject, so it reaches nobody. A late subscriber is
    // told the error alone, without the values that went before it.
    subject.onNext(3);

    Recorder late;
    subject.asObservable().subscribe(late.observer());
    EXPECT_EQ(early.values, (std::vector<int>{2}));
    EXPECT_EQ(early.errors, (std::vector<QString>{"boom"}));
    EXPECT_TRUE(late.values.empty());
    EXPECT_EQ(late.errors, (std::vector<QString>{"boom"}));
}

TEST(Observable, IsColdAndRunsOncePerSubscription) {
    int runs = 0;
    auto source = Observable<int>::create([&runs](rx::EmitterPtr<int> emitter) {
        ++runs;
        // Sends the number of the run, so the recorded values show which run served which
        // subscriber: 1 for the first, 2 for the second.
        emitter->onNext(runs);
        emitter->onCompleted();
        return rx::Disposable();
    });
    EXPECT_EQ(runs, 0);
    Recorder first, second;
    source.subscribe(first.observer());
    source.subscribe(second.observer());
    EXPECT_EQ(first.values, (std::vector<int>{1}));
    EXPECT_EQ(second.values, (std::vector<int>{2}));
    EXPECT_EQ(first.completions + second.completions, 2);
}

TEST(Observable, FlatMapChainRunsStepsInOrderAndCompletesOnce) {
    std::vector<QString> steps;
    auto step = [&steps](const QString& name) {
        return Observable<rx::Unit>::create([&steps, name](rx::EmitterPtr<rx::Unit> emitter) {
            steps.push_back(name);
            emitter->onNext({});
            emitter->onCompleted();
            return rx::Disposable();
        });
    };
    int completions = 0;
    // Each flatMap subscribes to the next step when the one before emits its value. All three
    // steps complete on their own, but the subscriber hears of one completion, after the last.
    step("a")
        .flatMap([&](const rx::Unit&) { return step("b"); })
        .flatMap([&](const rx::Unit&) { return step("c"); })
        .subscribe([](const rx::Unit&) {}, {}, [&completions] { ++completions; });
    EXPECT_EQ(steps, (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(completions, 1);
}

TEST(Observable, ErrorEndsTheChainAndSkipsLaterSteps) {
    bool laterStepRan = false;
    Recorder recorder;
    Observable<int>::just(1)
        .flatMap([](const int&) { return Observable<int>::error(VxError::db("no table")); })
        .flatMap([&laterStepRan](const int& v) {
            laterStepRan = true;
            return Observable<int>::just(v);
        })
        .subscribe(recorder.observer());
    // The error takes the place of a value, so the second flatMap has nothing to call its function
    // with, and the error passes through it unchanged to the recorder.
    EXPECT_FALSE(laterStepRan);
    EXPECT_EQ(recorder.errors, (std::vector<QString>{"no table"}));
    EXPECT_EQ(recorder.completions, 0);
}

TEST(Observable, NoEventAfterTheSequenceEnded) {
    Recorder recorder;
    Observable<int>::create([](rx::EmitterPtr<int> emitter) {
        emitter->onNext(1);
        emitter->onCompleted();
        // The producer keeps sending after its completion; the emitter drops both the value and
        // the error, so a subscriber sees at most one end.
        emitter->onNext(2);
        emitter->onError(VxError::unknown());
        return rx::Disposable();
    }).subscribe(recorder.observer());
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(Observable, DisposalStopsDeliveryAndEndsTheProducer) {
    rx::Subject<int> subject;
    bool producerEnded = false;
    auto source = Observable<int>::create([&](rx::EmitterPtr<int> emitter) {
        rx::Disposable inner = subject.asObservable().subscribe([emitter](const int& v) { emitter->onNext(v); });
        // The Disposable a producer returns is its clean-up: it runs when the subscriber disposes.
        // It holds its own copy of the inner subscription, which would otherwise go on feeding the
        // emitter.
        return rx::Disposable([inner, &producerEnded] {
            inner.dispose();
            producerEnded = true;
        });
    });
    Recorder recorder;
    {
        // The bag disposes what it holds when it goes out of scope, so the closing brace ends the
        // subscription: the 1 arrives as 10, and the 2 sent afterwards does not arrive.
        rx::DisposeBag bag;
        bag.add(source.map([](const int& v) { return v * 10; }).subscribe(recorder.observer()));
        subject.onNext(1);
    }
    subject.onNext(2);
    EXPECT_EQ(recorder.values, (std::vector<int>{10}));
    EXPECT_TRUE(producerEnded);
}

TEST(Observable, SkipAndDistinctUntilChanged) {
    rx::Relay<int> relay(0);
    Recorder recorder;
    rx::Disposable subscription = relay.asObservable().skip(1).distinctUntilChanged().subscribe(recorder.observer());
    for (int v : {1, 1, 2, 2, 1}) relay.accept(v);
    // skip(1) removes the replayed 0. Repeats are judged against the value just before, not
    // against all earlier ones, so of 1, 1, 2, 2, 1 the final 1 passes again.
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2, 1}));
    subscription.dispose();
}

TEST(Observable, ObserveOnMainDeliversInOrderOnTheMainThread) {
    std::vector<int> values;
    std::vector<bool> onMain;
    bool completed = false;
    Observable<int>::create([](rx::EmitterPtr<int> emitter) {
        // The thread outlives the subscribe call, so it holds the emitter by value. The vectors
        // need no lock because the subscriber touches them on the main thread alone.
        std::thread([emitter] {
            for (int i = 0; i < 100; ++i) emitter->onNext(i);
            emitter->onCompleted();
        }).detach();
        return rx::Disposable();
    })
        .observeOnMain()
        .subscribe(
            [&](const int& v) {
                values.push_back(v);
                onMain.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
            },
            {}, [&completed] { completed = true; });

    ASSERT_TRUE(spinUntil([&] { return completed; }));
    // Must stop the test on a wrong size, since the loop below reads values by index up to 99.
    ASSERT_EQ(values.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(values[i], i);
    EXPECT_TRUE(std::all_of(onMain.begin(), onMain.end(), [](bool b) { return b; }));
}

TEST(Observable, ObserveOnMainDropsQueuedEventsAfterDisposal) {
    std::vector<int> values;
    rx::Disposable subscription = Observable<int>::create([](rx::EmitterPtr<int> emitter) {
                                      // Joining inside the producer makes sure the value is
                                      // already queued for the main thread when subscribe returns.
                                      // The disposal then comes before the event loop has had a
                                      // chance to deliver it.
                                      std::thread([emitter] { emitter->onNext(1); }).join();
                                      return rx::Disposable();
                                  })
                                      .observeOnMain()
                                      .subscribe([&values](const int& v) { values.push_back(v); });
    subscription.dispose();
    QCoreApplication::processEvents();
    EXPECT_TRUE(values.empty());
}

TEST(Observable, DebounceEmitsOnlyTheLastOfABurst) {
    rx::Subject<int> subject;
    std::vector<int> values;
    bool completed = false;
    subject.asObservable().debounce(30).subscribe([&values](const int& v) { values.push_back(v); }, {},
                                                  [&completed] { completed = true; });
    // All three arrive without the event loop running in between, so each replaces the one before,
    // and 3 is what remains when the 30 ms of quiet have passed.
    for (int v : {1, 2, 3}) subject.onNext(v);
    ASSERT_TRUE(spinUntil([&] { return !values.empty(); }));
    subject.onNext(4);
    // Completion does not wait for the quiet time or discard the 4 still held back: the 4 is
    // delivered first, then the end.
    subject.onCompleted();
    ASSERT_TRUE(spinUntil([&] { return completed; }));
    EXPECT_EQ(values, (std::vector<int>{3, 4}));
}

TEST(Observable, CombineLatestWaitsForEverySourceThenPairsTheNewestValues) {
    rx::Relay<int> number(1);
    rx::Subject<QString> text;
    std::vector<std::tuple<int, QString>> seen;
    int completions = 0;
    rx::Disposable subscription = rx::combineLatest(number.asObservable(), text.asObservable())
                                      .subscribe([&seen](const std::tuple<int, QString>& v) { seen.push_back(v); }, {},
                                                 [&completions] { ++completions; });
    number.accept(2);  // the subject has not emitted yet
    EXPECT_TRUE(seen.empty());
    text.onNext("a");
    number.accept(3);
    text.onNext("b");
    // From the first text on, each change of either source gives one tuple with the other's newest
    // value: "a" meets 2, then 3 meets "a", then "b" meets 3. The relay's initial 1 was replaced
    // before any text came.
    EXPECT_EQ(seen, (std::vector<std::tuple<int, QString>>{{2, "a"}, {3, "a"}, {3, "b"}}));

    text.onCompleted();  // the relay never completes, so neither does the combination
    EXPECT_EQ(completions, 0);
    subscription.dispose();
    number.accept(4);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Observable, CombineLatestEndsWithTheFirstErrorOrWhenAllComplete) {
    Recorder failed;
    rx::Subject<int> a, b;
    rx::combineLatest(a.asObservable(), b.asObservable())
        .map([](const std::tuple<int, int>& v) { return std::get<0>(v) + std::get<1>(v); })
        .subscribe(failed.observer());
    a.onNext(1);
    b.onNext(2);
    b.onError(VxError::app("gone"));
    // The error of one source ended the combination, so the other's 5 makes no new sum; 3 is from
    // 1 + 2.
    a.onNext(5);
    EXPECT_EQ(failed.values, (std::vector<int>{3}));
    EXPECT_EQ(failed.errors, (std::vector<QString>{"gone"}));

    Recorder finished;
    // A source that has completed still contributes its last value. The digits of 1234 show that
    // each value sits at its source's place in the tuple, and the end comes once, after all four
    // have completed.
    rx::combineLatest(Observable<int>::just(1), Observable<int>::just(2), Observable<int>::just(3),
                      Observable<int>::just(4))
        .map([](const std::tuple<int, int, int, int>& v) {
            return std::get<0>(v) * 1000 + std::get<1>(v) * 100 + std::get<2>(v) * 10 + std::get<3>(v);
        })
        .subscribe(finished.observer());
    EXPECT_EQ(finished.values, (std::vector<int>{1234}));
    EXPECT_EQ(finished.completions, 1);
}
