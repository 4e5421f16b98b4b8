/*
 * Checks the two ways a script learns about the network through the 'net' module. The queries
 * effectiveType and isReachable follow the value in the shared VxApp, while 'change' callbacks are
 * fired by netChange notifications and carry the type as text. The two are driven separately here.
 */
#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/VxApp.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

using namespace scripttest;

namespace {

const QString kScript = QStringLiteral(R"(
var net = require('net');
var changes = [];
net.on('change', function () { changes.push(Array.prototype.slice.call(arguments).join('|')); });
)");

class NetHandlerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        stopPlugin("net.first");
        stopPlugin("net.second");
        // The network type belongs to the whole process, so it is put back for the tests that
        // follow.
        VxApp::shared().networkType.accept(NetworkType::unknown);
    }

    TempPlugin plugin{kScript};
};

}  // namespace

TEST_F(NetHandlerTest, TellsTheTypeAndWhetherItReaches) {
    auto engine = runPlugin(liveModules(), "net.first", plugin.folder());
    ASSERT_TRUE(engine);
    const std::pair<NetworkType, QString> cases[] = {
        {NetworkType::unknown, "unknown false"},
        {NetworkType::notReachable, "notReachable false"},
        {NetworkType::wifi, "wifi true"},
        {NetworkType::cellular, "cellular true"},
    };
    for (const auto& [type, expected] : cases) {
        VxApp::shared().networkType.accept(type);
        EXPECT_EQ(eval(*engine, "net.effectiveType() + ' ' + net.isReachable()"), expected);
    }
}

TEST_F(NetHandlerTest, EveryChangeAfterRequireReachesEveryPlugin) {
    auto first = runPlugin(liveModules(), "net.first", plugin.folder());
    auto second = runPlugin(liveModules(), "net.second", plugin.folder());
    ASSERT_TRUE(first && second);

    VxAppNotification::NetChange{"wifi"}.post(NotificationCenter::defaultCenter());  // the first change is news too
    // A change without a type, and one whose type is the number 2 instead of text, call nobody:
    // the lists below hold only the two named types.
    NotificationCenter::defaultCenter().post(VxAppNotification::netChange, {});
    NotificationCenter::defaultCenter().post(VxAppNotification::netChange,
                                             {{VxAppNotification::netChangeKeyNetworkType, 2}});
    VxAppNotification::NetChange{"notReachable"}.post(NotificationCenter::defaultCenter());

    // Arguments are joined with '|', so a plain "wifi" also shows that the callback got one
    // argument.
    for (const auto& engine : {first, second}) EXPECT_EQ(eval(*engine, "changes.join(',')"), "wifi,notReachable");
}
