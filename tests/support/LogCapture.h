#pragma once
// Collects the log lines written while it exists.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <QStringList>
#include <memory>

class LogCapture {
  public:
    LogCapture() { spdlog::default_logger_raw()->sinks().push_back(sink_); }
    ~LogCapture() { std::erase(spdlog::default_logger_raw()->sinks(), sink_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const {
        QStringList lines;
        for (const auto& line : sink_->last_raw()) {
            lines << QString::fromUtf8(line.payload.data(), static_cast<qsizetype>(line.payload.size()));
        }
        return lines;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
};
