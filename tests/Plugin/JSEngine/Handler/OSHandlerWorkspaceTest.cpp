#include <gtest/gtest.h>

#include "Plugin/JSEngine/Handler/OSHandler.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/WorkspaceEvents.h"
#include "support/BusRoundTrip.h"
#include "support/FakeLogind.h"
#include "support/FakeUDisks.h"
#include "support/PrivateBus.h"

using namespace scripttest;

namespace {

const QString kPlugin = QStringLiteral("test.os.workspace");

// Listeners for the os module's events with object id "": what they hear is in `events`.
const QString kScript = QStringLiteral(R"(
require('os');
var events = [];
['workspaceWillSleep', 'workspaceDidWake', 'didMountVolume', 'didUnmountVolume', 'didRenameVolume'].forEach(
    function (name) {
        _addEventListener('os', name, function () {
            events.push([name].concat(Array.prototype.slice.call(arguments)));
        }, '');
    });
)");

class OSHandlerWorkspaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping leaves SetUp before anything is created; TearDown still runs, and resetting its
        // empty pointers does nothing.
        if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon";
        logind = std::make_unique<FakeLogind>(bus.address());
        udisks = std::make_unique<FakeUDisks>(bus.address());
        // Mounted before anyone watches the bus, this volume belongs to the starting state and is
        // not reported as a mount.
        udisks->mount("/media/user/USB");
        workspace = std::make_shared<WorkspaceEvents>(
            WorkspaceWatchers::on(QDBusConnection::connectToBus(bus.address(), "workspace")));
        engine = runPlugin(modulesWith({.workspace = [this]() -> WorkspaceEvents& { return *workspace; }}), kPlugin,
                           plugin.folder());
        ASSERT_TRUE(engine);
    }
    void TearDown() override {
        if (engine) {
            EXPECT_TRUE(stopPluginAndAwaitItsEnd(engine));
        }
        // The order matters: the engine has ended by now, so nothing uses the events object any
        // more, and that object goes before the services and the connection it watches.
        workspace.reset();
        udisks.reset();
        logind.reset();
        QDBusConnection::disconnectFromBus("workspace");
    }

    QString events() const { return eval(*engine, "JSON.stringify(events)"); }
    // Waits for at least `count` events; the tests compare the whole list afterwards, so one too
    // many still shows.
    bool waitForEvents(int count) const {
        return waitFor([&] { return eval(*engine, "events.length").toInt() >= count; });
    }

    PrivateBus bus;
    std::unique_ptr<FakeLogind> logind;
    std::unique_ptr<FakeUDisks> udisks;
    std::shared_ptr<WorkspaceEvents> workspace;
    TempPlugin plugin{kScript};
    std::shared_ptr<JSEngine> engine;
};

TEST_F(OSHandlerWorkspaceTest, SleepWaitsForTheScriptsAndTheLockIsTakenAgainOnWaking) {
    // The module's listening is what takes the lock, and it gets there over the bus, hence the
    // wait.
    ASSERT_TRUE(waitFor([&] { return logind->heldLocks() == 1; })) << "held while a script listens";

    logind->prepareForSleep(true);
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events(), R"([["workspaceWillSleep"]])");
    EXPECT_TRUE(waitFor([&] { return logind->heldLocks() == 0; })) << "let go once the script heard it";

    logind->prepareForSleep(false);
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events(), R"([["workspaceWillSleep"],["workspaceDidWake"]])");
    EXPECT_TRUE(waitFor([&] { return logind->heldLocks() == 1; }));

    // The test's reference is dropped before the plugin is stopped, so that it does not keep the
    // engine, and with it the listener, alive.
    engine.reset();
    stopPlugin(kPlugin);
    EXPECT_TRUE(waitFor([&] { return logind->heldLocks() == 0; })) << "no listener, no lock";
}

TEST_F(OSHandlerWorkspaceTest, VolumeEventsCarryPaths) {
    // The rename event has to name the old label, so the first list of volumes must have arrived
    // before the label changes.
    ASSERT_TRUE(
        answeredAfterEarlierCalls(QDBusConnection(QStringLiteral("workspace")), FakeUDisks::managedObjectsCall()))
        << "the volumes known at the start arrived";
    udisks->relabel("Photos");
    ASSERT_TRUE(waitForEvents(1));
    udisks->unmount();
    ASSERT_TRUE(waitForEvents(2));
    udisks->mount("/media/user/Photos");
    ASSERT_TRUE(waitForEvents(3));
    // A rename changes the label but not the mount point, so both of its paths stay at USB. It
    // gives them as file URLs, while mounting and unmounting pass plain paths.
    EXPECT_EQ(events(), R"([["didRenameVolume",{"name":"Photos","oldName":"USB","oldPath":"file:///media/user/USB",)"
                        R"("path":"file:///media/user/USB"}],["didUnmountVolume","/media/user/USB"],)"
                        R"(["didMountVolume","/media/user/Photos"]])");
}

}  // namespace
