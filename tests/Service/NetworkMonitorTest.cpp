/*
 * Checks networkTypeFor() with pairs of reachability and medium: the reachability is decisive
 * unless it is Online, where the medium chooses the type.
 */
#include <gtest/gtest.h>

#include "Service/NetworkMonitor.h"

TEST(NetworkMonitor, ReachabilityAndMediumMapToNetworkType) {
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    // When online, cellular alone has a type of its own; Ethernet and an unknown medium count as
    // wifi. An unknown reachability stays unknown even with a WiFi medium.
    const struct {
        R reachability;
        M medium;
        NetworkType expected;
    } cases[] = {
        {R::Unknown, M::WiFi, NetworkType::unknown},        {R::Disconnected, M::Unknown, NetworkType::notReachable},
        {R::Local, M::Ethernet, NetworkType::notReachable},  // a network without the internet
        {R::Site, M::WiFi, NetworkType::notReachable},      {R::Online, M::WiFi, NetworkType::wifi},
        {R::Online, M::Ethernet, NetworkType::wifi},        {R::Online, M::Unknown, NetworkType::wifi},
        {R::Online, M::Cellular, NetworkType::cellular},
    };
    for (const auto& [reachability, medium, expected] : cases) {
        EXPECT_EQ(networkTypeFor(reachability, medium), expected) << int(reachability) << " " << int(medium);
    }
}
