#pragma once
// The standard-error destination. Logging never waits for whoever reads
// standard error: lines go to a bounded queue that a thread of the sink's own
// writes out, and while the queue is full (nobody reads the pipe, a stopped
// terminal) new lines are dropped and counted, then told in one line where
// they went missing, once writing goes on. So a blocked standard error can
// hold neither the main thread nor the quit deadline.
//
// Standard error is often a file (a desktop session keeps it in the home
// folder), so it takes a day's lines under the same caps as the day file
// (Util/LogDayBudget.h), counted for this destination from the process's start.
#include <spdlog/sinks/sink.h>

#include <memory>
#include <mutex>

#include "Util/LogDayBudget.h"

class LogStderrSink final : public spdlog::sinks::sink {
  public:
    // What may wait to be written; past it lines are dropped.
    static constexpr size_t kQueueBytes = size_t(4) << 20;

    // Writes to `fd` (standard error unless a test gives another).
    explicit LogStderrSink(int fd = 2, LogDayCaps caps = {});
    ~LogStderrSink() override;

    void log(const spdlog::details::log_msg& message) override;
    // Nothing to do: the sink's thread writes lines as soon as it can, and the
    // process waits a short while for the last ones when it exits.
    void flush() override {}
    void set_pattern(const std::string& pattern) override;
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override;

    struct Queue;

  private:
    void enqueue(const spdlog::memory_buf_t& line);

    std::mutex mutex_;  // of the formatter (not safe across threads) and the budget
    std::unique_ptr<spdlog::formatter> formatter_;
    LogDayBudget budget_;
    std::shared_ptr<Queue> queue_;  // shared with the writing thread, which may outlive the sink
};
