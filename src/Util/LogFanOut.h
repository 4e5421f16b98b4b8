#pragma once
// A log sink that hands each line to every destination it holds. Destinations come
// and go while other threads log, so the list is swapped, never changed in place, and
// no lock is held while a destination runs (a destination may itself log).
#include <spdlog/sinks/sink.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

class LogFanOut final : public spdlog::sinks::sink {
  public:
    using Destinations = std::vector<std::shared_ptr<spdlog::sinks::sink>>;

    void add(const std::shared_ptr<spdlog::sinks::sink>& destination) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<Destinations>(*destinations_);
        next->push_back(destination);
        destinations_ = std::move(next);
    }
    void remove(const std::shared_ptr<spdlog::sinks::sink>& destination) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<Destinations>(*destinations_);
        next->erase(std::remove(next->begin(), next->end(), destination), next->end());
        destinations_ = std::move(next);
    }
    std::shared_ptr<const Destinations> destinations() const {
        std::lock_guard lock(mutex_);
        return destinations_;
    }
    spdlog::level::level_enum lowestLevel() const {
        auto lowest = spdlog::level::off;
        for (const auto& destination : *destinations()) lowest = std::min(lowest, destination->level());
        return lowest;
    }

    void log(const spdlog::details::log_msg& message) override {
        for (const auto& destination : *destinations()) {
            if (destination->should_log(message.level)) destination->log(message);
        }
    }
    void flush() override {
        for (const auto& destination : *destinations()) destination->flush();
    }
    void set_pattern(const std::string&) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Destinations> destinations_ = std::make_shared<Destinations>();
};
