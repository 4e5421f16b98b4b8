#pragma once
// The logger destination that feeds plugin-tagged lines, formatted for display,
// into the plugin console store. Lines without a plugin tag are not passed on.
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <QDateTime>
#include <functional>

#include "Service/PluginConsoleData.h"

class AppConsoleDestination final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    using Clock = std::function<QDateTime()>;

    explicit AppConsoleDestination(PluginConsoleData& store, Clock clock = &QDateTime::currentDateTime);

  protected:
    // Keeps no state, so lines from several threads may pass at once.
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}

  private:
    PluginConsoleData& store_;
    Clock clock_;
};
