#pragma once
// Processor ticks and memory statistics of the running machine. Keeps no
// state and may be used from any thread.
#include <optional>

#include "Platform/SystemFiles.h"
#include "SystemMonitor/CPUUsage.h"
#include "SystemMonitor/MemoryReport.h"

class MachHost {
  public:
    explicit MachHost(SystemFiles files = SystemFiles()) : files_(std::move(files)) {}

    // Every processor's counters; nothing when they cannot be read.
    std::optional<CPUSample> cpuUsageTick() const;
    // The memory statistics; empty when they cannot be read.
    MemInfo memoryStats() const;

  private:
    SystemFiles files_;
};
