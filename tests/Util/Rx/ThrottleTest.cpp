#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <thread>

#include "Util/Rx/Subject.h"
#include "Util/Rx/Throttle.h"
#include "support/TimerWaits.h"

namespace {

struct Passed {
    int value;
    qint64 atMs;
};

class ThrottleTest : public testing::Test {
  protected:
    static constexpr int kWindowMs = 100;

    void SetUp() override {
        clock.start();
        subscription = rx::throttle(subject.asObservable(), kWindowMs)
                           .subscribe(
                               [this](const int& v) {
                                   passed.push_back({v, clock.elapsed()});
                                   if (whilePassing) whilePassing(v);
                               },
                               {}, [this] { ++completions; });
    }
    void TearDown() override { subscription.dispose(); }

    std::vector<int> values() const {
        std::vector<int> result;
        for (const Passed& each : passed) result.push_back(each.value);
        return result;
    }

    rx::Subject<int> subject;
    rx::Disposable subscription;
    QElapsedTimer clock;
    std::vector<Passed> passed;
    // Called with each value as it passes, while the window it starts is open.
    std::function<void(int)> whilePassing;
    int completions = 0;
};

TEST_F(ThrottleTest, FirstPassesAtOnceThenTheLatestOncePerWindow) {
    // Each passing value opens a window; four more values arrive within it, and
    // only the latest of them passes when the window ends.
    whilePassing = [this](int v) {
        for (int next = v + 1; next <= v + 4 && next <= 21; ++next) subject.onNext(next);
    };
    subject.onNext(1);
    EXPECT_EQ(passed.size(), 1u) << "on the main thread the first value passes during the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return passed.back().value == 21; }, 10000))
        << "the burst ends on its latest value";
    EXPECT_EQ(values(), (std::vector<int>{1, 5, 9, 13, 17, 21}));
    for (size_t i = 1; i < passed.size(); ++i) {
        // Timers may fire a little early on a busy machine; never a whole window early.
        EXPECT_GE(passed[i].atMs - passed[i - 1].atMs, kWindowMs / 2) << "value " << passed[i].value;
    }

    // After a quiet window the next value passes at once again.
    whilePassing = nullptr;
    ASSERT_TRUE(passTimersDueWithin(kWindowMs));
    subject.onNext(31);
    EXPECT_EQ(passed.back().value, 31);
}

TEST_F(ThrottleTest, ValuesFromOtherThreadsPassOnTheMainThreadAndAHeldValuePassesBeforeCompletion) {
    std::vector<bool> onMain;
    rx::Disposable check = rx::throttle(subject.asObservable(), kWindowMs).subscribe([&onMain](const int&) {
        onMain.push_back(isMainThread());
    });
    std::thread([this] {
        subject.onNext(1);
        subject.onNext(2);
        subject.onCompleted();
    }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return completions == 1; }, 10000));
    EXPECT_EQ(values(), (std::vector<int>{1, 2}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
    check.dispose();
}

TEST_F(ThrottleTest, NothingPassesAfterDisposal) {
    subject.onNext(1);
    subject.onNext(2);
    subscription.dispose();
    ASSERT_TRUE(passTimersDueWithin(kWindowMs));
    EXPECT_EQ(values(), std::vector<int>{1});
}

}  // namespace
