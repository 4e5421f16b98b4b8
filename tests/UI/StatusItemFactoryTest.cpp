/*
 * Runs the status item host against a private D-Bus bus with a watcher that plays the panel, and
 * looks at the bus through a separate probe connection. A StatusNotifierItem name on the bus means
 * the panel got the item; no such name means the tray icon is in use. The first test covers the
 * choice made when the host is shown, the second the switches back and forth as the watcher starts
 * and stops during the host's life.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

#include "UI/StatusItemFactory.h"
#include "support/PrivateBus.h"
#include "support/TestStatusNotifierWatcher.h"

namespace {

constexpr int kWaitMs = 5000;

// Whether a status-notifier item is exported on the bus: a shown one takes its name at once.
bool itemOnBus(const QDBusConnection& probe) {
    const QStringList names = probe.interface()->registeredServiceNames().value();
    return std::any_of(names.begin(), names.end(),
                       [](const QString& name) { return name.startsWith(u"org.kde.StatusNotifierItem-"); });
}

TEST(StatusItemFactoryTest, PicksTheStatusNotifierItemOnlyWhenAPanelWatches) {
    // Each round gets its own bus, so no name from one can be seen in the other. Without a panel
    // the wait is expected to run out its 200 ms and return false; with one it returns true as
    // soon as the item appears.
    for (const bool panelWatching : {false, true}) {
        PrivateBus bus;
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        TestStatusNotifierWatcher watcher(bus.address());
        if (panelWatching) {
            ASSERT_TRUE(watcher.start());
        }
        // Qt hands back an existing connection when a name is used again, so the bus address is
        // part of the name to keep probes of different buses apart.
        const QDBusConnection probe =
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("probe ") + bus.address());

        const std::unique_ptr<StatusItemHost> host = makeStatusItemHost("app.tavo.Tavo", bus.address());
        host->setVisible(true);

        // An item reaches the bus shortly after it is shown; a tray icon never does.
        EXPECT_EQ(QTest::qWaitFor([&] { return itemOnBus(probe); }, panelWatching ? 5000 : 200), panelWatching);
    }
}

// A panel started after the application, as at login, gets its items with all
// they show; one that quits leaves them to the tray, and gets them again when it
// comes back.
TEST(StatusItemFactoryTest, ItemsFollowThePanelsWatcherForTheirWholeLife) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    TestStatusNotifierWatcher watcher(bus.address());
    const QDBusConnection probe =
        QDBusConnection::connectToBus(bus.address(), QStringLiteral("probe ") + bus.address());
    const std::unique_ptr<StatusItemHost> host = makeStatusItemHost("app.tavo.plugin.weather", bus.address());
    // Everything is set before a watcher exists, so what the panel reads later must have been kept
    // by the host and handed to the item it makes then.
    host->setMenu([] { return MenuEntries{MenuEntry{.text = "Refresh"}}; });
    host->setTitle(QStringLiteral("Weather"));
    host->setLabel(QStringLiteral("21°"));
    host->setToolTip(QStringLiteral("Weather"), QStringLiteral("Sunny"));
    host->setPicture({{2}, [](int side) {
                          QImage image(side, side, QImage::Format_ARGB32);
                          image.fill(0xFF102030);
                          return image;
                      }});
    host->setVisible(true);
    // The spy lives through both rounds and is not cleared, so it holds one click after the first
    // round and two after the second, which is why its size is compared with start.
    QSignalSpy activated(host.get(), &StatusItemHost::activated);
    ASSERT_FALSE(itemOnBus(probe)) << "a tray icon while no panel watches";

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(watcher.start());
        // The item registers some time after the watcher starts, and first() below needs a list
        // that is not empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.items().size() == 1; }, kWaitMs));
        const QString service = watcher.items().first();
        EXPECT_EQ(watcher.itemProperty(service, "Title"), "Weather");
        EXPECT_EQ(watcher.itemProperty(service, "XAyatanaLabel"), "21°");
        EXPECT_EQ(watcher.iconPixmap(service).value(0).width, 2);
        EXPECT_EQ(watcher.itemProperty(service, "Menu").value<QDBusObjectPath>().path(), dbusmenu::kPath);
        const dbusmenu::LayoutItem menu = watcher.menuLayout(service);
        ASSERT_EQ(menu.children.size(), 1);
        EXPECT_EQ(menu.children.first().properties.value("label"), "Refresh");
        watcher.activate(service, QPoint(640, 12));
        EXPECT_EQ(activated.size(), start) << "clicks reach the owner";

        // The next round starts the same watcher again, so the name must be gone by then, or the
        // second round could find the item of the first.
        watcher.stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !itemOnBus(probe); }, kWaitMs)) << "the tray icon took over";
    }
}

}  // namespace
