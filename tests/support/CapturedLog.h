/*
 * Adds a sink of its own to spdlog's default logger for the lifetime of one object and lowers the
 * logger's level so that nothing is held back. Lines gather in the sink, and the query methods
 * work on a copy taken under a lock. The destructor undoes both changes, so nested instances must
 * end in the reverse order of their making to restore the right level.
 */
#pragma once
// A log destination for tests: records every line (level, message, plugin tag)
// logged while it exists, at every level.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <QString>
#include <mutex>
#include <optional>
#include <vector>

#include "Util/Log.h"

struct CapturedLine {
    spdlog::level::level_enum level;
    QString message;
    std::optional<QString> plugin;  // set for plugin-tagged lines
};

class CapturedLog {
public:
    CapturedLog() : sink_(std::make_shared<Sink>()), previousLevel_(spdlog::default_logger()->level()) {
        spdlog::default_logger()->sinks().push_back(sink_);
        // The logger drops messages below its level before a sink sees them.
        spdlog::default_logger()->set_level(spdlog::level::trace);
    }
    ~CapturedLog() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        spdlog::default_logger()->set_level(previousLevel_);
    }
    // A copy would share the sink, and the first one destroyed would cut it off for both.
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<CapturedLine> lines() const {
        std::lock_guard guard(sink_->linesMutex);
        return sink_->lines;
    }
    // Lines tagged with the plugin whose message contains `text`.
    std::vector<CapturedLine> pluginLines(const QString& plugin, const QString& text = {}) const {
        std::vector<CapturedLine> found;
        for (const CapturedLine& line : lines()) {
            // An untagged line equals no plugin name, and an omitted `text` matches every message.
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
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        // Separate from the sink's inherited mutex, which is protected and cannot be taken from
        // `CapturedLog`.
        mutable std::mutex linesMutex;
        std::vector<CapturedLine> lines;

        void sink_it_(const spdlog::details::log_msg& msg) override {
            // The tag comes from the context current while the line is written, not from the
            // message text.
            const LogContext* context = currentLogContext();
            CapturedLine line{msg.level, QString::fromUtf8(msg.payload.data(), static_cast<qsizetype>(msg.payload.size())),
                              context ? std::optional<QString>(context->pluginIdentifier) : std::nullopt};
            std::lock_guard guard(linesMutex);
            lines.push_back(std::move(line));
        }
        void flush_() override {}
    };

    std::shared_ptr<Sink> sink_;
    spdlog::level::level_enum previousLevel_;
};
