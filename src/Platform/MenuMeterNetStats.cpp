/*
 * Pairs the byte counters of each network interface with its flags and passes them to throughput_,
 * which keeps what it needs between calls.
 */
#include "Platform/MenuMeterNetStats.h"

namespace {
constexpr unsigned kInterfaceUp = 0x1;
constexpr unsigned kInterfaceLoopback = 0x8;
}  // namespace

// Runs one update and drops its result, so that throughput_ has already seen a set of counters
// before the first caller asks.
MenuMeterNetStats::MenuMeterNetStats(SystemFiles files) : files_(std::move(files)) { netStatsForInterval(1.0); }

std::optional<QHash<QString, InterfaceEntry>> MenuMeterNetStats::netStatsForInterval(double interval) {
    const auto interfaces = readInterfaces();
    // Leaves throughput_ untouched when the counters cannot be read.
    if (!interfaces) return std::nullopt;
    return throughput_.update(*interfaces, interval);
}

std::optional<std::vector<InterfaceCounters>> MenuMeterNetStats::readInterfaces() const {
    const auto netDev = files_.read(QStringLiteral("/proc/net/dev"));
    if (!netDev) return std::nullopt;
    std::vector<InterfaceCounters> interfaces = parseNetDev(*netDev);
    for (InterfaceCounters& counters : interfaces) {
        // "0x1003"; an interface without readable flags is taken as up.
        const auto text = files_.read(QStringLiteral("/sys/class/net/%1/flags").arg(counters.name));
        bool ok = false;
        const unsigned flags = text ? text->trimmed().toUInt(&ok, 16) : 0;
        // Covers both a missing file and unreadable text; the fields then stay as parseNetDev()
        // set them.
        if (!ok) continue;
        // For "0x9" both bits are set, up and loopback; for "0x1003" only the first.
        counters.up = (flags & kInterfaceUp) != 0;
        counters.loopback = (flags & kInterfaceLoopback) != 0;
    }
    return interfaces;
}
