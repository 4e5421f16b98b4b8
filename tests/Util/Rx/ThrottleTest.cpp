#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <thread>

#include "Util/Rx/Subject.h"
#include "Util/Rx/Throttle.h"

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
    int completions = 0;
};

TEST_F(ThrottleTest, FirstPassesAtOnceThenTheLatestOncePerWindow) {
    subject.onNext(1);
    EXPECT_EQ(values(), std::vector<int>{1}) << "on the main thread the first value passes during the call";
    for (int v = 2; v <= 30; ++v) {
        subject.onNext(v);
        QTest::qWait(10);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !passed.empty() && passed.back().value == 30; }, 2000))
        << "the burst ends on its latest value";
    for (size_t i = 1; i < passed.size(); ++i) {
        EXPECT_GT(passed[i].value, passed[i - 1].value);
        // Timers may fire a little early on a busy machine; never a whole window early.
        EXPECT_GE(passed[i].atMs - passed[i - 1].atMs, kWindowMs / 2) << "value " << passed[i].value;
    }
    EXPECT_LE(passed.size(), 5u) << "300 ms of values pass about once per 100 ms window";

    // After a quiet window the next value passes at once again.
    QTest::qWait(kWindowMs * 3);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return completions == 1; }, 2000));
    EXPECT_EQ(values(), (std::vector<int>{1, 2}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
    check.dispose();
}

TEST_F(ThrottleTest, NothingPassesAfterDisposal) {
    subject.onNext(1);
    subject.onNext(2);
    subscription.dispose();
    QTest::qWait(kWindowMs * 2);
    EXPECT_EQ(values(), std::vector<int>{1});
}

}  // namespace
