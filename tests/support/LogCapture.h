#pragma once
// Test helpers that collect log lines: `CapturingSink` is a destination that
// keeps what it receives; `LogCapture` attaches one to the global logger for
// its lifetime, at every level, without printing the extra verbose lines.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "Util/Log.h"
#include "Util/LogFanOut.h"

struct CapturedLine {
    spdlog::level::level_enum level;
    QString message;
    std::optional<QString> plugin;  // set for plugin-tagged lines
    bool fromPlugin = false;        // the plugin's script wrote the text
};

class CapturingSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<CapturedLine> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        const LogContext* context = currentLogContext();
        lines_.push_back({message.level,
                          QString::fromUtf8(message.payload.data(), static_cast<qsizetype>(message.payload.size())),
                          context ? std::optional<QString>(context->pluginIdentifier) : std::nullopt,
                          context && context->fromPlugin});
    }
    void flush_() override {}

  private:
    std::vector<CapturedLine> lines_;
};

// Every capture's sink is reached through one fan-out that stays on the logger: other
// threads may log while a capture comes or goes, and spdlog walks its list of sinks
// without a lock, so that list is changed only when the fan-out joins it.
inline std::shared_ptr<LogFanOut> captureFanOutOn(spdlog::logger& logger) {
    static const auto fanOut = std::make_shared<LogFanOut>();
    auto& sinks = logger.sinks();
    // Again after a logger set-up replaced the sinks.
    if (std::find(sinks.begin(), sinks.end(), fanOut) == sinks.end()) sinks.push_back(fanOut);
    return fanOut;
}

class LogCapture {
  public:
    LogCapture()
        : logger_(spdlog::default_logger()), previousLevel_(logger_->level()), fanOut_(captureFanOutOn(*logger_)) {
        for (const auto& sink : logger_->sinks()) {
            if (sink == fanOut_) continue;
            quietened_.push_back({sink, sink->level()});
            sink->set_level(std::max(sink->level(), previousLevel_));
        }
        fanOut_->add(sink_);
        logger_->set_level(spdlog::level::trace);
    }
    ~LogCapture() {
        fanOut_->remove(sink_);
        for (const auto& [sink, level] : quietened_) sink->set_level(level);
        logger_->set_level(previousLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> lines() const { return sink_->lines(); }

    QStringList messages() const {
        QStringList result;
        for (const CapturedLine& line : lines()) result.append(line.message);
        return result;
    }
    QStringList texts(spdlog::level::level_enum level) const {
        QStringList result;
        for (const CapturedLine& line : lines()) {
            if (line.level == level) result.append(line.message);
        }
        return result;
    }
    QStringList errors() const { return texts(spdlog::level::err); }

    // Lines tagged with the plugin whose message contains `text`.
    std::vector<CapturedLine> pluginLines(const QString& plugin, const QString& text = {}) const {
        std::vector<CapturedLine> found;
        for (const CapturedLine& line : lines()) {
            if (line.plugin == plugin && line.message.contains(text)) found.push_back(line);
        }
        return found;
    }
    bool contains(const QString& text) const {
        for (const CapturedLine& line : lines()) {
            if (line.message.contains(text)) return true;
        }
        return false;
    }

  private:
    std::shared_ptr<spdlog::logger> logger_;
    spdlog::level::level_enum previousLevel_;
    std::shared_ptr<LogFanOut> fanOut_;
    std::vector<std::pair<spdlog::sink_ptr, spdlog::level::level_enum>> quietened_;
    std::shared_ptr<CapturingSink> sink_ = std::make_shared<CapturingSink>();
};
