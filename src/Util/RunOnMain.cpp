#include "Util/RunOnMain.h"

#include <QCoreApplication>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "Util/MainThread.h"

namespace {
// Who decided the fate of queued work: the main thread taking it, or the caller withdrawing it.
struct QueuedWork {
    enum class State { waiting, taken, done, withdrawn };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::waiting;
};
}  // namespace

bool runOnMainWithin(std::chrono::milliseconds limit, std::function<void()> work) {
    if (isMainThread()) {
        work();
        return true;
    }
    if (QCoreApplication::instance() == nullptr) return false;
    const auto queued = std::make_shared<QueuedWork>();
    postToMain([queued, work = std::move(work)] {
        {
            std::lock_guard lock(queued->mutex);
            if (queued->state == QueuedWork::State::withdrawn) return;
            queued->state = QueuedWork::State::taken;
        }
        work();
        std::lock_guard lock(queued->mutex);
        queued->state = QueuedWork::State::done;
        queued->changed.notify_all();
    });
    std::unique_lock lock(queued->mutex);
    if (!queued->changed.wait_for(lock, limit, [&] { return queued->state != QueuedWork::State::waiting; })) {
        queued->state = QueuedWork::State::withdrawn;
        return false;
    }
    // Taken: the work never waits for this thread, so it ends.
    queued->changed.wait(lock, [&] { return queued->state == QueuedWork::State::done; });
    return true;
}
