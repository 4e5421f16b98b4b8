#pragma once
// The day-file destination: each line goes to the logs folder's file named for
// the local date of the line, so a process that runs for days switches files at
// midnight. Lines are written straight to the file (no buffer), so the lines
// before a crash are on disk. Files are created readable by the user only.
#include <spdlog/sinks/base_sink.h>
#include <QString>

class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit LogFileSink(QString folder);
    ~LogFileSink() override;

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}

  private:
    void openFileFor(spdlog::log_clock::time_point time);

    QString folder_;
    int fd_ = -1;
    // The local day of the open file, as [dayStart_, nextDayStart_).
    spdlog::log_clock::time_point dayStart_;
    spdlog::log_clock::time_point nextDayStart_;
};
