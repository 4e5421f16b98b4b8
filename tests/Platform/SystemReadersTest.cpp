/*
 * Gives the system readers a root folder with hand-written /proc and /sys files and checks what
 * they make of them. MachHost and SysConfService follow changes to the files between calls, while
 * MenuMeterNetStats also remembers its last reading, because its traffic figures are differences.
 */
#include <gtest/gtest.h>

#include "Platform/MachHost.h"
#include "Platform/MenuMeterNetStats.h"
#include "Platform/SysConfService.h"
#include "support/SystemRoot.h"

namespace {

TEST(SystemReaders, ProcessorsAndMemoryComeFromTheRootFolder) {
    SystemRoot root;
    root.write("/proc/stat", procStat({{0, 1, 2, 3, 4}, {1, 5, 6, 7, 8}}))
        .write("/proc/meminfo", "MemTotal: 1000 kB\nAnonPages: 10 kB\n");
    const MachHost host(root.files());
    const auto ticks = host.cpuUsageTick();
    ASSERT_TRUE(ticks);
    ASSERT_EQ(ticks->size(), 2u);
    EXPECT_EQ(ticks->back().idle, 8u);
    // The file counts in kB and the reader gives bytes: 10 kB become 10240.
    EXPECT_EQ(host.memoryStats().value("AnonPages"), 10u * 1024);

    root.remove("/proc/stat");
    root.remove("/proc/meminfo");
    EXPECT_FALSE(host.cpuUsageTick());
    EXPECT_TRUE(host.memoryStats().isEmpty());
}

TEST(SystemReaders, InterfaceFlagsDecideLoopbackAndDown) {
    SystemRoot root;
    // Bit 0x1 stands for up and 0x8 for loopback. So 0x9 has both, and 0x1002 lacks the first.
    root.write("/sys/class/net/lo/flags", "0x9\n")       // up, loopback
        .write("/sys/class/net/eth0/flags", "0x1003\n")  // up
        .write("/sys/class/net/eth1/flags", "0x1002\n")  // down
        .write("/proc/net/dev", procNetDev({{"lo", 100, 100}, {"eth0", 1000, 100}, {"eth1", 50, 50}, {"tun0", 7, 7}}));
    MenuMeterNetStats sampler(root.files());  // first reading

    root.write("/proc/net/dev", procNetDev({{"lo", 900, 900}, {"eth0", 3000, 400}, {"eth1", 80, 80}, {"tun0", 9, 9}}));
    const auto reading = sampler.netStatsForInterval(1.0);
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->contains("lo"));
    // The constructor's reading is what this one is measured against: 3000 - 1000 = 2000.
    EXPECT_EQ(reading->value("eth0").deltain, 2000u);
    EXPECT_EQ(reading->value("eth0").peak, 2000.0);
    EXPECT_FALSE(reading->value("eth1").deltain) << "down: starts again";
    EXPECT_EQ(reading->value("eth1").totalin, 80u);
    EXPECT_EQ(reading->value("tun0").deltain, 2u) << "no flags file: taken as up";

    root.remove("/proc/net/dev");
    EXPECT_FALSE(sampler.netStatsForInterval(1.0));
}

TEST(SystemReaders, PrimaryInterfaceFromTheRoutingTable) {
    SystemRoot root;
    const SysConfService service(root.files());
    EXPECT_EQ(service.primaryInterfaceName(), "") << "no table";
    // A destination and mask of zero match every address, which makes this the default route.
    root.write("/proc/net/route", procNetRoute({{"wlan0", "00000000", "0003", "600", "00000000"}}));
    EXPECT_EQ(service.primaryInterfaceName(), "wlan0");
}

}  // namespace
