/*
 * Checks on a real X server and session bus that the tile of the chosen dock plugin becomes the
 * window icon and its number the launcher badge. The work is split in two: the first test starts a
 * private bus and runs the second suite under Xvfb, and that suite skips itself when it is not on
 * X11. Inside, DockService calls back into AppShell, whose effects are read from outside, through
 * xprop for the window and a D-Bus listener for the badge.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "App/AppShell.h"
#include "DataModel/WPlugin.h"
#include "Service/DockService.h"
#include "Service/PluginService.h"
#include "Util/PreferKey.h"
#include "Util/UserDefaults.h"
#include "support/LauncherEntryListener.h"
#include "support/PrivateBus.h"
#include "support/TempDatabase.h"
#include "support/XvfbTestRun.h"

namespace {

constexpr int kWaitMs = 5000;

// A window property as the X server holds it, through the standard tool.
QString windowProperty(const QWidget& window, const char* property) {
    QProcess xprop;
    // Asking from a separate process shows what other X clients see, not what Qt remembers. If
    // xprop does not run, the result is empty text.
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(property)});
    xprop.waitForFinished(kWaitMs);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

bool hasIcon(const QWidget& window) {
    // For this property xprop prints a heading such as "Icon (128 x 128)" for each image it holds.
    return windowProperty(window, "_NET_WM_ICON").contains(QStringLiteral("Icon ("));
}

}  // namespace

TEST(AppShellDockTileX11, UnderXvfb) {
    // The child's session bus is a private one, so its launcher badge reaches only the test.
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon did not start";
    // The child run inherits the environment, so the private address has to be set before it
    // starts. The old value is put back afterwards for the rest of this process.
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    runTestsUnderXvfb(QStringLiteral("AppShellDockTileOnX11.*"));
    qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
}

TEST(AppShellDockTileOnX11, TheChosenPluginsTileIsTheWindowIconAndItsNumberTheBadge) {
    if (!onX11Platform()) GTEST_SKIP() << "needs X11; AppShellDockTileX11.UnderXvfb runs it";
    TempDatabase database;
    WPlugin row;
    row.identifier = QStringLiteral("a");
    row.name = QStringLiteral("a");
    row.version = QStringLiteral("1.0");
    row.enabled = true;
    row.folder = QStringLiteral("/nonexistent/a");
    ASSERT_TRUE(WPlugin::insert(row));

    // The listener connects before the service exists, so no badge message can go out unheard.
    LauncherEntryListener listener(QDBusConnection::sessionBus());
    ASSERT_TRUE(listener.connected());
    QTemporaryDir settingsFolder;
    UserDefaults defaults(settingsFolder.path() + QStringLiteral("/settings.json"));
    // With the placeholder as the default, the run starts with no plugin chosen, and the first
    // icon check can expect none.
    defaults.registerDefaults({{rawValue(PreferKey::dockPluginID), QString::fromLatin1(kNoDockPluginID)}});
    rx::Relay<bool> darkMode{false};
    // The callbacks below capture the shell by reference. Declared before the service, it is
    // destroyed after it, so the callbacks do not outlive their target.
    AppShell shell;
    DockService service({PluginService::shared(), defaults, darkMode,
                         [&](const std::optional<WDock>& data) { shell.showDockTile(data); },
                         [&](bool shown) { shell.setDockIconShown(shown); }});
    service.setup().subscribe([](const bool&) {});

    // Shown while the application is out of the task bar, a window carries the skip hints.
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString state = windowProperty(window, "_NET_WM_STATE");
    EXPECT_TRUE(state.contains("_NET_WM_STATE_SKIP_TASKBAR") && state.contains("_NET_WM_STATE_SKIP_PAGER"))
        << state.toStdString();
    EXPECT_FALSE(hasIcon(window));

    service.setPlugin(QStringLiteral("a"));
    // The number is passed as the text "7" and must arrive on the bus as the count 7.
    service.update(QStringLiteral("7"), QStringLiteral("unread"), QStringLiteral("a")).subscribe([](const rx::Unit&) {
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasIcon(window); }, kWaitMs));
    const QString icon = windowProperty(window, "_NET_WM_ICON");
    EXPECT_TRUE(icon.contains("Icon (128 x 128)") || icon.contains("Icon (256 x 256)")) << icon.left(200).toStdString();
    // Icon and badge travel separately, one as a window property and the other as a D-Bus message,
    // so seeing the icon does not mean the badge has arrived. The empty check comes first because
    // last() needs an element.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !listener.updates.isEmpty() && listener.updates.last().second.contains("count"); }, kWaitMs));
    EXPECT_EQ(listener.updates.last().first, "application://app.tavo.Tavo.desktop");
    EXPECT_EQ(listener.updates.last().second.value("count").toLongLong(), 7);

    // The placeholder brings back the plain icon and takes the badge away.
    service.setPlugin(QString::fromLatin1(kNoDockPluginID));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hasIcon(window); }, kWaitMs));
    // An update was already received above, so last() can be used here without an empty check.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !listener.updates.last().second.value("count-visible").toBool(); }, kWaitMs));
}
