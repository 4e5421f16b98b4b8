#pragma once
// Collects the log lines written while it lives, at every level, without
// printing the extra verbose lines.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <QString>
#include <QStringList>
#include <mutex>
#include <vector>

#include "Util/Log.h"

class LogCapture {
  public:
    struct Line {
        spdlog::level::level_enum level;
        QString text;
    };

    LogCapture() : logger_(spdlog::default_logger()), previousLevel_(logger_->level()) {
        for (const auto& sink : logger_->sinks()) {
            quietened_.push_back({sink, sink->level()});
            sink->set_level(std::max(sink->level(), previousLevel_));
        }
        logger_->sinks().push_back(sink_);
        logger_->set_level(spdlog::level::trace);
    }

    ~LogCapture() {
        auto& sinks = logger_->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        for (const auto& [sink, level] : quietened_) sink->set_level(level);
        logger_->set_level(previousLevel_);
    }

    std::vector<Line> lines() const { return sink_->lines(); }

    QStringList texts(spdlog::level::level_enum level) const {
        QStringList result;
        for (const Line& line : lines()) {
            if (line.level == level) result.append(line.text);
        }
        return result;
    }
    QStringList errors() const { return texts(spdlog::level::err); }

  private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
      public:
        std::vector<Line> lines() {
            std::lock_guard lock(this->mutex_);
            return lines_;
        }

      protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            lines_.push_back(
                {message.level,
                 QString::fromUtf8(message.payload.data(), static_cast<qsizetype>(message.payload.size()))});
        }
        void flush_() override {}

      private:
        std::vector<Line> lines_;
    };

    std::shared_ptr<spdlog::logger> logger_;
    spdlog::level::level_enum previousLevel_;
    std::vector<std::pair<spdlog::sink_ptr, spdlog::level::level_enum>> quietened_;
    std::shared_ptr<Sink> sink_ = std::make_shared<Sink>();
};
