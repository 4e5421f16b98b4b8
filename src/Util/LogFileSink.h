#pragma once
// The day-file destination: each line goes to the logs folder's file named for
// the local date of the line, so a process that runs for days switches files at
// midnight. Lines are written straight to the file (no buffer), so the lines
// before a crash are on disk. Files are created readable by the user only.
//
// A day's file is capped, so a plugin logging without end cannot fill the disk:
// each plugin's lines stop at its share of the day (so one plugin's flood does
// not silence the others or the application), and every line stops at the day's
// cap. Where lines start being dropped, one line says so.
#include <spdlog/sinks/base_sink.h>
#include <QHash>
#include <QString>

// What one day's file takes.
struct LogDayCaps {
    qint64 day = qint64(64) << 20;
    qint64 pluginShare = qint64(8) << 20;  // of one plugin's lines
};

class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit LogFileSink(QString folder, LogDayCaps caps = {});
    ~LogFileSink() override;

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}

  private:
    void openFileFor(spdlog::log_clock::time_point time);
    // Whether the line fits the day's caps; the first line that does not leaves a note instead.
    bool admit(const spdlog::details::log_msg& message, qint64 size);
    void writeNote(const spdlog::details::log_msg& message, const QString& text);
    void write(const spdlog::memory_buf_t& line);

    QString folder_;
    LogDayCaps caps_;
    int fd_ = -1;
    // The local day of the open file, as [dayStart_, nextDayStart_).
    spdlog::log_clock::time_point dayStart_;
    spdlog::log_clock::time_point nextDayStart_;
    qint64 written_ = 0;                    // the open file's size
    bool dayFull_ = false;                  // the day's cap was reached
    QHash<QString, qint64> pluginWritten_;  // this run's bytes of each plugin's lines today; -1 once over
};
