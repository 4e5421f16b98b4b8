#include <gtest/gtest.h>

#include "Platform/StatusNotifierItem.h"
#include "UI/StatusItemFactory.h"
#include "UI/StatusItemTrayIcon.h"
#include "support/PrivateBus.h"
#include "support/TestStatusNotifierWatcher.h"

namespace {

TEST(StatusItemFactoryTest, PicksTheStatusNotifierItemOnlyWhenAPanelWatches) {
    for (const bool panelWatching : {false, true}) {
        PrivateBus bus;
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        TestStatusNotifierWatcher watcher(bus.address());
        if (panelWatching) {
            ASSERT_TRUE(watcher.start());
        }

        const std::unique_ptr<StatusItemHost> host = makeStatusItemHost("app.tavo.Tavo", bus.address());

        EXPECT_EQ(dynamic_cast<StatusNotifierItem*>(host.get()) != nullptr, panelWatching);
        EXPECT_EQ(dynamic_cast<StatusItemTrayIcon*>(host.get()) != nullptr, !panelWatching);
    }
}

}  // namespace
