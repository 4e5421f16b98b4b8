#pragma once
// A log destination that keeps the lines it receives, for tests of the logger.
#include <QString>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <vector>

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<QString> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        lines_.push_back(QString::fromUtf8(message.payload.data(), static_cast<qsizetype>(message.payload.size())));
    }
    void flush_() override {}

private:
    std::vector<QString> lines_;
};
