/*
 * Processor usage is worked out from the kernel's tick counters. parseCPUTicks turns /proc/stat
 * text into one entry per processor, and cpuUsageBetween subtracts two such samples, the older one
 * first. The counters run on from boot, so a single sample says nothing about the present load.
 * Processors are paired by number, the result follows the order of the later sample, and overAll
 * is the sum of its entries.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "SystemMonitor/CPUUsage.h"
#include "support/ProcTexts.h"

namespace {

// value() throws when the text has no processor line, so a bad sample can't pass unnoticed into a
// comparison.
CPUSample sample(std::initializer_list<StatLine> cpus) { return parseCPUTicks(procStat(cpus)).value(); }

TEST(CPUUsage, ReadsEveryProcessorAndFoldsWaitAndInterruptTicks) {
    // user nice system idle iowait irq softirq steal guest guest_nice
    const auto ticks = parseCPUTicks("cpu  9 9 9 9 9 9 9 9 0 0\ncpu0 10 2 30 400 5 6 7 8 0 0\ncpu3 1 2 3 4\n");
    ASSERT_TRUE(ticks);
    ASSERT_EQ(ticks->size(), 2u) << "the summary line is not a processor";
    const CPUTicks& first = ticks->front();
    EXPECT_EQ(first.cpu, 0);
    EXPECT_EQ(first.user, 10u);
    EXPECT_EQ(first.nice, 2u);
    // Interrupt, softirq and stolen ticks count as system, 30 + 6 + 7 + 8 = 51, while waiting for
    // I/O counts as idle, 400 + 5 = 405.
    EXPECT_EQ(first.system, 30u + 6 + 7 + 8);
    EXPECT_EQ(first.idle, 400u + 5);
    EXPECT_EQ(ticks->back().cpu, 3);
    EXPECT_EQ(ticks->back().idle, 4u) << "older kernels have only four columns";

    EXPECT_FALSE(parseCPUTicks("")) << "no processor lines";
    EXPECT_FALSE(parseCPUTicks("cpu  1 2 3 4\nintr 5\n"));
}

TEST(CPUUsage, EightProcessorsSumIntoOverAll) {
    std::initializer_list<StatLine> before = {{0, 100, 10, 50, 1000}, {1, 200, 0, 60, 900}, {2, 0, 0, 0, 0},
                                              {3, 5, 5, 5, 5},        {4, 1, 2, 3, 4},      {5, 10, 20, 30, 40},
                                              {6, 7, 7, 7, 7},        {7, 1000, 0, 0, 0}};
    std::initializer_list<StatLine> after = {{0, 150, 12, 70, 1100}, {1, 260, 0, 61, 950}, {2, 1, 1, 1, 1},
                                             {3, 5, 5, 5, 105},      {4, 11, 2, 13, 4},    {5, 10, 25, 30, 41},
                                             {6, 8, 9, 10, 11},      {7, 1300, 0, 0, 0}};
    const CPUUsage usage = cpuUsageBetween(sample(before), sample(after));
    ASSERT_EQ(usage.cpus.size(), 8u);

    CPUInfo sum;
    for (const CPUInfo& cpu : usage.cpus) {
        EXPECT_EQ(cpu.inUse, cpu.user + cpu.system + cpu.nice);
        EXPECT_EQ(cpu.total, cpu.inUse + cpu.idle);
        sum.user += cpu.user;
        sum.system += cpu.system;
        sum.nice += cpu.nice;
        sum.idle += cpu.idle;
        sum.inUse += cpu.inUse;
        sum.total += cpu.total;
    }
    EXPECT_EQ(usage.overAll.toJson(), sum.toJson());
    // A StatLine holds number, user, nice, system and idle. For processor 0 that gives 150 - 100 =
    // 50, 12 - 10 = 2, 70 - 50 = 20 and 1100 - 1000 = 100, so 72 in use and 172 in total.
    EXPECT_EQ(usage.cpus[0].toJson(),
              (QJsonObject{{"user", 50}, {"system", 20}, {"nice", 2}, {"idle", 100}, {"inUse", 72}, {"total", 172}}));

    const QJsonObject json = usage.toJson();
    // QJsonObject returns its keys sorted, so the expected lists are alphabetical.
    EXPECT_EQ(json.keys(), (QStringList{"cpus", "overAll"}));
    EXPECT_EQ(json["cpus"].toArray().size(), 8);
    EXPECT_EQ(json["cpus"].toArray()[3].toObject().keys(),
              (QStringList{"idle", "inUse", "nice", "system", "total", "user"}));
}

TEST(CPUUsage, ProcessorsComingGoingAndRestartingCountNoTicks) {
    // Each counter is compared on its own. Where one went down, user falls from 1000 to 10 and
    // counts 0, while nice, system and idle rise by 1 each, giving 3. Where the order changes,
    // processor 5 gets 1 + 1 = 2 and processor 2 gets 3 + 3 = 6. A processor missing from the
    // earlier sample counts 0, not its ticks since boot.
    const struct {
        const char* name;
        CPUSample before;
        CPUSample after;
        std::vector<quint64> totals;  // per processor of `after`
    } cases[] = {
        {"a processor put online",
         sample({{0, 10, 0, 0, 10}}),
         sample({{0, 20, 0, 0, 20}, {1, 500, 0, 0, 500}}),
         {20, 0}},
        {"a processor taken offline", sample({{0, 10, 0, 0, 10}, {1, 5, 0, 0, 5}}), sample({{1, 6, 0, 0, 6}}), {2}},
        {"matched by number, not place",
         sample({{2, 10, 0, 0, 10}, {5, 100, 0, 0, 100}}),
         sample({{5, 101, 0, 0, 101}, {2, 13, 0, 0, 13}}),
         {2, 6}},
        {"a counter that went down", sample({{0, 1000, 50, 300, 9000}}), sample({{0, 10, 51, 301, 9001}}), {3}},
        {"near the 32-bit limit", sample({{0, 4294967290ull, 0, 0, 0}}), sample({{0, 4294967300ull, 0, 0, 0}}), {10}},
    };
    for (const auto& c : cases) {
        const CPUUsage usage = cpuUsageBetween(c.before, c.after);
        ASSERT_EQ(usage.cpus.size(), c.totals.size()) << c.name;
        quint64 sum = 0;
        for (size_t i = 0; i < c.totals.size(); ++i) {
            EXPECT_EQ(usage.cpus[i].total, c.totals[i]) << c.name << " processor " << i;
            sum += c.totals[i];
        }
        EXPECT_EQ(usage.overAll.total, sum) << c.name;
    }
}

}  // namespace
