#include "Util/LogStderrSink.h"

#include <spdlog/pattern_formatter.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>
#include <utility>

#include "Util/CrashSafeWrite.h"

struct LogStderrSink::Queue {
    explicit Queue(int fd) : fd(fd) {}

    const int fd;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> lines;
    size_t bytes = 0;      // of `lines`
    size_t dropped = 0;    // lines dropped since the newest queued one
    bool writing = false;  // the thread holds lines it took and has not written yet
    bool closed = false;   // the sink went: the thread ends once the queue is empty

    // The writing thread's loop: the only place that may block on the descriptor.
    void writeOut() {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [this] { return !lines.empty() || closed; });
            if (lines.empty()) return;
            tellDropped();
            std::deque<std::string> batch;
            batch.swap(lines);
            bytes = 0;
            writing = true;
            lock.unlock();
            for (const std::string& line : batch) writeFully(fd, line.data(), line.size());
            lock.lock();
            writing = false;
            changed.notify_all();
        }
    }

    // Queues the count of the lines dropped since the newest queued one, right where they went
    // missing; the caller holds the mutex.
    void tellDropped() {
        if (dropped == 0) return;
        lines.push_back(std::to_string(std::exchange(dropped, 0)) +
                        " log lines were dropped: standard error was not being read.\n");
        bytes += lines.back().size();
    }

    // Waits up to `limit` for everything queued to be written.
    void drain(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, limit, [this] { return lines.empty() && !writing; });
    }
};

namespace {
// How long the last lines may hold up the process's end.
constexpr auto kDrainAtExit = std::chrono::milliseconds(500);

std::mutex gLatestMutex;
std::weak_ptr<LogStderrSink::Queue> gLatest;  // the queue drained when the process exits

void drainLatestAtExit() {
    std::shared_ptr<LogStderrSink::Queue> queue;
    {
        std::lock_guard lock(gLatestMutex);
        queue = gLatest.lock();
    }
    if (queue) queue->drain(kDrainAtExit);
}
}  // namespace

LogStderrSink::LogStderrSink(int fd, LogDayCaps caps)
    : formatter_(std::make_unique<spdlog::pattern_formatter>()),
      budget_(caps, {QStringLiteral("The day's standard error"), QStringLiteral("standard error")}),
      queue_(std::make_shared<Queue>(fd)) {
    // Detached: a thread stuck in write(2) must not hold up the process's end.
    std::thread([queue = queue_] { queue->writeOut(); }).detach();
    static const bool registered = std::atexit(drainLatestAtExit) == 0;
    (void)registered;
    std::lock_guard lock(gLatestMutex);
    gLatest = queue_;
}

LogStderrSink::~LogStderrSink() {
    std::lock_guard lock(queue_->mutex);
    queue_->closed = true;
    queue_->changed.notify_all();
}

void LogStderrSink::log(const spdlog::details::log_msg& message) {
    std::lock_guard lock(mutex_);
    if (!budget_.covers(message.time)) budget_.startDay(message.time, 0);
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    const auto writeNote = [&](const QString& text) {
        spdlog::memory_buf_t note;
        formatLogNote(*formatter_, message, text, note);
        enqueue(note);
        return qint64(note.size());
    };
    if (budget_.admit(currentLogContext(), qint64(line.size()), writeNote)) enqueue(line);
}

void LogStderrSink::enqueue(const spdlog::memory_buf_t& line) {
    std::lock_guard lock(queue_->mutex);
    if (queue_->bytes + line.size() > kQueueBytes) {
        ++queue_->dropped;
        return;
    }
    queue_->tellDropped();
    queue_->bytes += line.size();
    queue_->lines.emplace_back(line.data(), line.size());
    queue_->changed.notify_all();
}

void LogStderrSink::set_pattern(const std::string& pattern) {
    set_formatter(std::make_unique<spdlog::pattern_formatter>(pattern));
}

void LogStderrSink::set_formatter(std::unique_ptr<spdlog::formatter> formatter) {
    std::lock_guard lock(mutex_);
    formatter_ = std::move(formatter);
}
