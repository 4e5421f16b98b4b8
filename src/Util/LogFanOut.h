#pragma once
// A log sink that hands each line to every destination it holds. Destinations come
// and go while other threads log, so the list is swapped, never changed in place, and
// no lock is held while a destination runs (a destination may itself log). Every walk
// goes through forEach, which holds the snapshot it took for the whole walk: that keeps
// the list and every destination on it while another thread replaces them.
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
    template <typename Visit>
    void forEach(Visit&& visit) const {
        std::shared_ptr<const Destinations> current;
        {
            std::lock_guard lock(mutex_);
            current = destinations_;
        }
        for (const auto& destination : *current) visit(*destination);
    }
    spdlog::level::level_enum lowestLevel() const {
        auto lowest = spdlog::level::off;
        forEach([&](const spdlog::sinks::sink& destination) { lowest = std::min(lowest, destination.level()); });
        return lowest;
    }

    void log(const spdlog::details::log_msg& message) override {
        forEach([&](spdlog::sinks::sink& destination) {
            if (destination.should_log(message.level)) destination.log(message);
        });
    }
    void flush() override {
        forEach([](spdlog::sinks::sink& destination) { destination.flush(); });
    }
    void set_pattern(const std::string&) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Destinations> destinations_ = std::make_shared<Destinations>();
};
