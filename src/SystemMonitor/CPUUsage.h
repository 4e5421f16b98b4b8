#pragma once
// Processor use between two readings of the kernel's tick counters.
#include <QByteArrayView>
#include <QJsonObject>
#include <optional>
#include <vector>

// One processor's counters since boot, folded into four kinds: time spent
// waiting for I/O counts as idle; interrupts and time taken by the hypervisor
// count as system.
struct CPUTicks {
    int cpu = 0;  // the kernel's processor number
    quint64 user = 0;
    quint64 nice = 0;
    quint64 system = 0;
    quint64 idle = 0;
};
using CPUSample = std::vector<CPUTicks>;

// The "cpuN" lines of /proc/stat in their order; nothing when there is none.
std::optional<CPUSample> parseCPUTicks(QByteArrayView procStat);

// Ticks of one processor, or of all of them, that elapsed between two readings.
struct CPUInfo {
    quint64 user = 0;
    quint64 system = 0;
    quint64 nice = 0;
    quint64 idle = 0;
    quint64 inUse = 0;  // user + system + nice
    quint64 total = 0;  // inUse + idle

    QJsonObject toJson() const;
};

struct CPUUsage {
    CPUInfo overAll;            // the sums over `cpus`
    std::vector<CPUInfo> cpus;  // in the order of the later reading

    // {"overAll": {...}, "cpus": [{...}, ...]}
    QJsonObject toJson() const;
};

// Processors are matched by number. A processor new in `later` counts zero
// ticks, and so does a counter that went down (a processor taken off and put
// back starts again from zero): no reading ever gives a huge false figure.
CPUUsage cpuUsageBetween(const CPUSample& earlier, const CPUSample& later);
