/*
 * Reads the kernel's memory statistics into a table of numbers, then derives the reported figures
 * from it. parseMemInfo() brings sizes to bytes, so memoryReport() can add and subtract them
 * without thinking of units.
 */
#include "SystemMonitor/MemoryReport.h"

#include "SystemMonitor/KernelText.h"
#include "Util/TextFormatting.h"

MemInfo parseMemInfo(QByteArrayView procMeminfo) {
    MemInfo fields;
    // "MemTotal:       16318452 kB"
    kerneltext::forEachLine(procMeminfo, [&](QByteArrayView line) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return;
        kerneltext::Fields values(line.sliced(colon + 1));
        const auto number = kerneltext::number(values.next());
        if (!number) return;
        const bool kibibytes = values.next() == "kB";
        // 16318452 kB becomes 16710094848 bytes. Lines without the unit, such as
        // "HugePages_Total", are plain counts and stay as they are.
        fields.insert(line.first(colon).toByteArray(), kibibytes ? *number * 1024 : *number);
    });
    return fields;
}

std::optional<QJsonObject> memoryReport(const MemInfo& memInfo) {
    if (!memInfo.contains("MemTotal")) return std::nullopt;
    // A field the kernel does not list counts as 0. The signed type lets the differences below go
    // negative instead of wrapping to huge values.
    const auto field = [&](const char* name) { return static_cast<qint64>(memInfo.value(name)); };

    QJsonObject report;
    const auto put = [&](const char* key, qint64 bytes, bool withText = true) {
        report.insert(QLatin1String(key), double(bytes));
        if (withText) report.insert(QLatin1String(key) + QLatin1String("_string"), formatBytes(bytes));
        // Returning the amount lets the derived figures reuse exactly what was reported.
        return bytes;
    };
    const qint64 memSize = put("mem_size", field("MemTotal"));
    const qint64 appMemory = put("app_memory", field("AnonPages"));
    const qint64 wired = put("wired", field("KernelStack") + field("PageTables") + field("SUnreclaim"));
    const qint64 compressed = put("compressed", field("Zswap"));
    const qint64 used = put("used", appMemory + wired + compressed);
    // Linux counts shared memory in "Cached", so it is taken off, and the result is kept from
    // falling below 0.
    put("cached", std::max<qint64>(0, field("Buffers") + field("Cached") + field("SReclaimable") - field("Shmem")));
    put("free_count", field("MemFree"), false);
    put("inactive_count", field("Inactive"), false);
    put("active_count", field("Active"));
    put("available", field("MemAvailable"));
    // Page cache is not part of used, so it counts as free here: 16 GiB in all with 6 GiB used
    // gives 10 GiB, however small "MemFree" is.
    put("free", memSize - used);
    put("swap_used", std::max<qint64>(0, field("SwapTotal") - field("SwapFree")));
    return report;
}
