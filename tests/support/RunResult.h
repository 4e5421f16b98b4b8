#pragma once
// What one subscription to a script run delivered; runs block the subscribing
// thread, so the result is complete when subscribe() returns.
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
};
