/*
 * Reads the kernel's /proc files through the given reader and hands their text to the parsers.
 */
#include "Platform/MachHost.h"

std::optional<CPUSample> MachHost::cpuUsageTick() const {
    const auto stat = files_.read(QStringLiteral("/proc/stat"));
    return stat ? parseCPUTicks(*stat) : std::nullopt;
}

MemInfo MachHost::memoryStats() const {
    const auto meminfo = files_.read(QStringLiteral("/proc/meminfo"));
    return meminfo ? parseMemInfo(*meminfo) : MemInfo();
}
