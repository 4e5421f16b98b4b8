/*
 * Network traffic figures are derived from the byte counters of the interfaces. parseNetDev reads
 * the counters, and a NetThroughput object compares each reading with the one before, so it must
 * live across readings and be told the seconds between them. Its update returns entries by
 * interface name with totals, differences and a peak rate, and report turns an entry into JSON.
 * Separately, primaryInterfaceFromRoutes picks an interface from the text of the routing table.
 */
#include <gtest/gtest.h>

#include "SystemMonitor/NetThroughput.h"
#include "support/ProcTexts.h"

namespace {

InterfaceCounters counters(const char* name, quint64 received, quint64 sent, bool up = true) {
    return {QString::fromLatin1(name), received, sent, up, false};
}

TEST(NetThroughput, ParsesTheInterfaceList) {
    const auto interfaces = parseNetDev(procNetDev({{"lo", 500, 500}, {"eth0", 1234, 5678}, {"wlp2s0", 0, 1}}));
    ASSERT_EQ(interfaces.size(), 3u);
    EXPECT_EQ(interfaces[1].name, "eth0");
    EXPECT_EQ(interfaces[1].received, 1234u);
    EXPECT_EQ(interfaces[1].sent, 5678u);
    EXPECT_TRUE(parseNetDev("garbage\nx: 1 2\n").empty());
}

TEST(NetThroughput, FirstSightThenDeltasAndPeak) {
    NetThroughput throughput;
    InterfaceCounters loopback = counters("lo", 10, 10);
    loopback.loopback = true;

    const auto first = throughput.update({counters("eth0", 1000, 2000), loopback}, 1.0);
    ASSERT_EQ(first.size(), 1) << "loopback is never listed";
    const InterfaceEntry& seen = first["eth0"];
    EXPECT_EQ(seen.totalin, 1000u);
    EXPECT_EQ(seen.totalout, 2000u);
    // With no earlier reading there is no difference to give. The optional stays empty, and the
    // report leaves out the number but still has "0 B" as its text.
    EXPECT_FALSE(seen.deltain);
    EXPECT_EQ(seen.peak, 0.0);
    const QJsonObject report = seen.report();
    EXPECT_FALSE(report.contains("deltain"));
    EXPECT_EQ(report["deltain_string"].toString(), "0 B");
    EXPECT_EQ(report["ifout_string"].toString(), "2 KB");

    const auto second = throughput.update({counters("eth0", 4000, 2500)}, 1.0);
    const InterfaceEntry& next = second["eth0"];
    EXPECT_EQ(next.deltain, 3000u);
    EXPECT_EQ(next.deltaout, 500u);
    EXPECT_EQ(next.totalin, 4000u);
    EXPECT_EQ(next.peak, 3000.0) << "one second: the larger delta";

    const auto third = throughput.update({counters("eth0", 4001, 2502)}, 3.0);
    // Differences of 1 and 2 bytes over three seconds are far below 3000, so the earlier peak
    // stands.
    EXPECT_EQ(third["eth0"].peak, 3000.0) << "the peak is kept over the readings";

    NetThroughput slow;
    slow.update({counters("eth0", 0, 0)}, 3.0);
    const QJsonObject rounded = slow.update({counters("eth0", 1000, 0)}, 3.0)["eth0"].report();
    EXPECT_EQ(rounded["peak"].toDouble(), 333.0) << "whole bytes per second";
    EXPECT_EQ(rounded.size(), 14);
}

TEST(NetThroughput, DownNewAndResetInterfacesStartAgain) {
    NetThroughput throughput;
    throughput.update({counters("eth0", 5000, 5000), counters("wlan0", 100, 100)}, 1.0);
    throughput.update({counters("eth0", 6000, 6000), counters("wlan0", 200, 200)}, 1.0);

    // On wlan0 received falls from 200 to 50, so its difference is 0 and its total is the new
    // counter, while sent is judged separately, 250 - 200 = 50. eth0 is down and loses its history
    // although its counters rose by 1000.
    const auto reading = throughput.update(
        {counters("eth0", 7000, 7000, false), counters("wlan0", 50, 250), counters("usb0", 9, 9)}, 1.0);
    const InterfaceEntry& down = reading["eth0"];
    EXPECT_EQ(down.totalin, 7000u) << "totals restart from the counters";
    EXPECT_FALSE(down.deltain);
    const InterfaceEntry& reset = reading["wlan0"];
    EXPECT_EQ(reset.deltain, 0u) << "a counter that went down is no 4 GiB wrap";
    EXPECT_EQ(reset.totalin, 50u);
    EXPECT_EQ(reset.deltaout, 50u);
    EXPECT_EQ(reset.totalout, 250u);
    EXPECT_FALSE(reading["usb0"].deltain) << "new interface";

    const auto gone = throughput.update({counters("usb0", 10, 10)}, 1.0);
    EXPECT_EQ(gone.size(), 1) << "interfaces not seen are forgotten";
}

TEST(NetThroughput, PrimaryInterfaceIsTheDefaultRouteWithTheLowestMetric) {
    // A default route has the destination 00000000, and its hexadecimal flags need bit 0x1, which
    // Linux sets for a route that is up: 0003 has it, 0002 does not. The smallest metric wins, 100
    // before 600, and the name is empty when no route qualifies.
    const struct {
        const char* name;
        QByteArray routes;
        const char* primary;
    } cases[] = {
        {"one default",
         procNetRoute(
             {{"eth0", "00000000", "0003", "100", "00000000"}, {"eth0", "0001A8C0", "0001", "100", "00FFFFFF"}}),
         "eth0"},
        {"lowest metric wins",
         procNetRoute(
             {{"wlan0", "00000000", "0003", "600", "00000000"}, {"eth0", "00000000", "0003", "100", "00000000"}}),
         "eth0"},
        {"a route that is not up", procNetRoute({{"eth0", "00000000", "0002", "0", "00000000"}}), ""},
        {"no default route", procNetRoute({{"eth0", "0001A8C0", "0001", "0", "00FFFFFF"}}), ""},
        {"empty table", procNetRoute({}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(primaryInterfaceFromRoutes(c.routes), c.primary) << c.name;
}

}  // namespace
