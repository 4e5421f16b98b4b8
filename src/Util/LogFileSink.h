#pragma once
// The day-file destination: each line goes to the logs folder's file named for
// the local date of the line, so a process that runs for days switches files at
// midnight. Lines are written straight to the file (no buffer), so the lines
// before a crash are on disk. Files are created readable by the user only.
//
// A day's file is capped (Util/LogDayBudget.h), so a plugin logging without end
// cannot fill the disk; an earlier run of the same day counts against the caps.
#include <spdlog/sinks/base_sink.h>
#include <QString>

#include "Util/LogDayBudget.h"

class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit LogFileSink(QString folder, LogDayCaps caps = {});
    ~LogFileSink() override;

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}

  private:
    void openFileFor(spdlog::log_clock::time_point time);
    qint64 write(const spdlog::memory_buf_t& line);

    QString folder_;
    int fd_ = -1;
    LogDayBudget budget_;  // of the open file's day
};
