#pragma once
// A log sink that hands each line to every destination it holds. Destinations come
// and go while other threads log, so the list is swapped, never changed in place, and
// no lock is held while a destination runs (a destination may itself log). Whoever walks
// the list holds the snapshot it took (a loop over `*destinations()` would let it go at
// once): that keeps the list and every destination on it for the walk.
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
        const std::shared_ptr<const Destinations> current = destinations();
        for (const auto& destination : *current) lowest = std::min(lowest, destination->level());
        return lowest;
    }

    void log(const spdlog::details::log_msg& message) override {
        const std::shared_ptr<const Destinations> current = destinations();
        for (const auto& destination : *current) {
            if (destination->should_log(message.level)) destination->log(message);
        }
    }
    void flush() override {
        const std::shared_ptr<const Destinations> current = destinations();
        for (const auto& destination : *current) destination->flush();
    }
    void set_pattern(const std::string&) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Destinations> destinations_ = std::make_shared<Destinations>();
};
