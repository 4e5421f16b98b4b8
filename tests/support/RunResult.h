#pragma once
// What one subscription to a sequence delivered. `of` reads what a sequence
// delivers while it is being subscribed; `awaited` also waits for the end of
// one that finishes later on another thread, as a child-process run does.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <mutex>
#include <optional>

#include "Util/Rx/Observable.h"

template <typename T>
struct RunResult {
    std::optional<T> value;
    std::optional<VxError> error;
    bool completed = false;

    static RunResult of(const rx::Observable<T>& run) {
        RunResult result;
        run.subscribe([&](const T& value) { result.value = value; },
                      [&](const VxError& error) { result.error = error; }, [&] { result.completed = true; });
        return result;
    }

    // Runs the main thread's queue meanwhile, so runs that end there arrive too.
    static RunResult awaited(const rx::Observable<T>& run, int timeoutMs = 30000) {
        struct Shared {
            std::mutex mutex;
            RunResult result;
        };
        const auto shared = std::make_shared<Shared>();
        const auto update = [shared](const std::function<void(RunResult&)>& change) {
            std::lock_guard lock(shared->mutex);
            change(shared->result);
        };
        run.subscribe([update](const T& value) { update([&](RunResult& r) { r.value = value; }); },
                      [update](const VxError& error) { update([&](RunResult& r) { r.error = error; }); },
                      [update] { update([](RunResult& r) { r.completed = true; }); });
        const auto ended = [shared] {
            std::lock_guard lock(shared->mutex);
            return shared->result.completed || shared->result.error.has_value();
        };
        EXPECT_TRUE(QTest::qWaitFor(ended, timeoutMs)) << "the run did not end in time";
        std::lock_guard lock(shared->mutex);
        return shared->result;
    }
};
