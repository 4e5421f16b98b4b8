#pragma once
// A usage-event writer standing in for a disk that hangs: each write blocks until
// the test releases the writer (at most 10 s, so that a test of code that waits for
// it on the calling thread fails rather than hangs). It keeps what it was given.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <future>
#include <mutex>

#include "Util/EventQueue.h"

class HeldEventWriter {
  public:
    // Called, on the writer's thread, as each write returns.
    explicit HeldEventWriter(std::function<void()> returning = {}) : returning_(std::move(returning)) {}

    EventQueue::Writer writer() {
        return [this, released = released_.get_future().share()](const QString&, const QByteArray& content, QString*) {
            released.wait_for(std::chrono::seconds(10));
            {
                std::lock_guard lock(mutex_);
                ++writes_;
                lastContent_ = content;
            }
            if (returning_) returning_();
            return true;
        };
    }
    void release() { released_.set_value(); }

    int writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    QByteArray lastContent() const {
        std::lock_guard lock(mutex_);
        return lastContent_;
    }

  private:
    std::function<void()> returning_;
    std::promise<void> released_;
    mutable std::mutex mutex_;
    int writes_ = 0;
    QByteArray lastContent_;
};
