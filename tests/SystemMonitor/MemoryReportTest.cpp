/*
 * The memory report is built from /proc/meminfo text in two steps. parseMemInfo maps each
 * statistic to bytes or a plain count, and memoryReport derives the figures and their readable
 * texts from that map. There is no report without a memory size, but other statistics may be
 * missing, as the swap case shows.
 */
#include <gtest/gtest.h>

#include "SystemMonitor/MemoryReport.h"

namespace {

const QByteArray kMeminfo =
    "MemTotal:       16000000 kB\n"
    "MemFree:         2000000 kB\n"
    "MemAvailable:    9000000 kB\n"
    "Buffers:          100000 kB\n"
    "Cached:          5000000 kB\n"
    "SwapCached:            0 kB\n"
    "Active:          6000000 kB\n"
    "Inactive:        4000000 kB\n"
    "SwapTotal:       2000000 kB\n"
    "SwapFree:        1984000 kB\n"
    "AnonPages:         16000 kB\n"
    "Shmem:            300000 kB\n"
    "KReclaimable:     400000 kB\n"
    "SReclaimable:     350000 kB\n"
    "SUnreclaim:       100000 kB\n"
    "KernelStack:       20000 kB\n"
    "PageTables:        50000 kB\n"
    "HugePages_Total:       0\n";

constexpr qint64 KiB = 1024;

TEST(MemoryReport, ParsesKibibytesAndPlainCounts) {
    // A kB unit multiplies the number by 1024, so 1 kB becomes 1024, and a line without a unit
    // stays a count. A name with no number leaves no entry, which is not the same as an entry of
    // 0.
    const MemInfo info = parseMemInfo(kMeminfo + "Zswap: 1 kB\nbroken line\nEmpty:\n");
    EXPECT_EQ(info.value("MemTotal"), 16000000ull * 1024);
    EXPECT_EQ(info.value("HugePages_Total"), 0u);
    EXPECT_TRUE(info.contains("HugePages_Total"));
    EXPECT_EQ(info.value("Zswap"), 1024u);
    EXPECT_FALSE(info.contains("Empty"));
}

TEST(MemoryReport, FiguresAndTexts) {
    const auto report = memoryReport(parseMemInfo(kMeminfo));
    ASSERT_TRUE(report);
    const QJsonObject& r = *report;
    EXPECT_EQ(r["mem_size"].toDouble(), 16000000 * KiB);
    EXPECT_EQ(r["app_memory"].toDouble(), 16000 * KiB);
    // 16000 / 1024 = 15.625, shown with one decimal; the units are powers of 1024 in spite of the
    // MB label.
    EXPECT_EQ(r["app_memory_string"].toString(), "15.6 MB");
    EXPECT_EQ(r["wired"].toDouble(), (20000 + 50000 + 100000) * KiB);
    EXPECT_EQ(r["compressed"].toDouble(), 0) << "no zswap line";
    EXPECT_EQ(r["compressed_string"].toString(), "0 B");
    EXPECT_EQ(r["used"].toDouble(), (16000 + 170000) * KiB);
    // Buffers + Cached + SReclaimable - Shmem: the kernel counts shared memory in Cached, so it is
    // taken out again. KReclaimable has a different value, 400000, and plays no part.
    EXPECT_EQ(r["cached"].toDouble(), (100000 + 5000000 + 350000 - 300000) * KiB);
    EXPECT_EQ(r["free_count"].toDouble(), 2000000 * KiB);
    EXPECT_EQ(r["inactive_count"].toDouble(), 4000000 * KiB);
    EXPECT_EQ(r["active_count"].toDouble(), 6000000 * KiB);
    EXPECT_EQ(r["available"].toDouble(), 9000000 * KiB);
    // Total less used, 15814000 KiB, so cached pages count as free here, unlike in free_count,
    // which is MemFree.
    EXPECT_EQ(r["free"].toDouble(), (16000000 - 186000) * KiB);
    EXPECT_EQ(r["swap_used"].toDouble(), 16000 * KiB);
    EXPECT_EQ(r["swap_used_string"].toString(), "15.6 MB");

    for (const char* absent : {"page_size", "free_count_string", "inactive_count_string"}) {
        EXPECT_FALSE(r.contains(absent)) << absent;
    }
    EXPECT_EQ(r.size(), 22);
}

TEST(MemoryReport, ZswapNoSwapAndMissingStatistics) {
    const auto withZswap = memoryReport(parseMemInfo(kMeminfo + "Zswap:   2048 kB\n"));
    ASSERT_TRUE(withZswap);
    EXPECT_EQ((*withZswap)["compressed"].toDouble(), 2048 * KiB);
    EXPECT_EQ((*withZswap)["used"].toDouble(), (16000 + 170000 + 2048) * KiB);

    const auto noSwap = memoryReport(parseMemInfo("MemTotal: 1000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n"));
    ASSERT_TRUE(noSwap);
    EXPECT_EQ((*noSwap)["swap_used"].toDouble(), 0);
    EXPECT_EQ((*noSwap)["swap_used_string"].toString(), "0 B");

    EXPECT_FALSE(memoryReport(parseMemInfo("MemFree: 1 kB\n"))) << "no memory size";
    EXPECT_FALSE(memoryReport({}));
}

}  // namespace
