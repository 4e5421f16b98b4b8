#include <gtest/gtest.h>

#include "Service/VxApp.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

// After entering the main application every network report goes out as
// "netChange" with its case name, repeats included.
TEST(VxAppNetwork, LaterNetworkTypesArePostedByCaseName) {
    VxApp& app = VxApp::shared();
    QStringList posted;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        VxAppNotification::netChange, [&](const Notification& notification) {
            posted << notification.userInfo.value(VxAppNotification::netChangeKeyNetworkType).toString();
        });
    app.enterMainApp(true);
    posted.clear();  // whatever the machine's monitor reported during the start

    app.networkType.accept(NetworkType::notReachable);
    app.networkType.accept(NetworkType::notReachable);
    app.networkType.accept(NetworkType::cellular);
    EXPECT_EQ(posted, (QStringList{"notReachable", "notReachable", "cellular"}));
    NotificationCenter::defaultCenter().removeObserver(token);
}
