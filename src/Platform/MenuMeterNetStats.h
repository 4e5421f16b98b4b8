#pragma once
// One sampler of network throughput: the first reading is taken when it is
// made, so the next one describes the time between the two. Used by one thread
// at a time.
#include <QHash>
#include <optional>

#include "Platform/SystemFiles.h"
#include "SystemMonitor/NetThroughput.h"

class MenuMeterNetStats {
  public:
    explicit MenuMeterNetStats(SystemFiles files = SystemFiles());

    // Every interface but loopback, by name; nothing when the interface list
    // cannot be read (the previous reading then stays the reference).
    std::optional<QHash<QString, InterfaceEntry>> netStatsForInterval(double interval);

  private:
    std::optional<std::vector<InterfaceCounters>> readInterfaces() const;

    SystemFiles files_;
    NetThroughput throughput_;
};
