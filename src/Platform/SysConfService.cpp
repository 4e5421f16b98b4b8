/*
 * Names the machine's primary network interface by reading the kernel's routing table and passing
 * it to the route parser.
 */
#include "Platform/SysConfService.h"

#include "SystemMonitor/NetThroughput.h"

QString SysConfService::primaryInterfaceName() const {
    const auto routes = files_.read(QStringLiteral("/proc/net/route"));
    // An unreadable table gives an empty name, just like a missing default route.
    return routes ? primaryInterfaceFromRoutes(*routes) : QString();
}
