/*
 * Checks the process module: version and folder, the facts in _versions, the preload setting and
 * the update check. Each test starts a small plugin under an identifier it picks, since the
 * identifier decides whether the user id is included. Results are compared with the app's own
 * functions, the stored defaults or the count of sent events.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "Plugin/JSEngine/Handler/ProcessHandler.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/VxApp.h"
#include "Util/BundleInfo.h"
#include "Util/PreferKey.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"

using namespace scripttest;

namespace {

class ProcessHandlerTest : public ::testing::Test {
  protected:
    std::shared_ptr<JSEngine> start(const QString& identifier) const {
        auto engine = runPlugin(liveModules(), identifier, plugin.folder());
        EXPECT_TRUE(engine);
        return engine;
    }
    void TearDown() override {
        // Both identifiers are stopped whichever of them the test started.
        for (const char* identifier : {"app.tavo.debug", "process.plugin"}) stopPlugin(identifier);
    }

    TempPlugin plugin{"var process = require('process');"};
};

TEST_F(ProcessHandlerTest, VersionAndFolder) {
    const auto engine = start("process.plugin");
    EXPECT_EQ(eval(*engine, "process.version()"), appVersionString());
    EXPECT_EQ(eval(*engine, "process.cwd()"), plugin.folder());

    LogCapture log;
    // The empty engine pointer stands for an engine that has ended: cwd answers with an empty
    // string and logs one error.
    EXPECT_EQ(ProcessHandler("gone", {}, std::make_shared<const ModuleServices>()).cwd(), "") << "the engine has gone";
    EXPECT_EQ(log.errors(), QStringList{"engine is nil!"});
}

TEST_F(ProcessHandlerTest, UserIdOnlyForTheDebugPlugin) {
    // QJsonObject returns its keys sorted, so this list must stay in alphabetical order.
    const QStringList facts{"appName", "buildNumber",   "bundleID",     "shortVersion",
                            "stage",   "systemVersion", "versionString"};
    const auto versionsOf = [&](const QString& identifier) {
        const auto engine = start(identifier);
        return QJsonDocument::fromJson(eval(*engine, "_process._versions()").toUtf8()).object();
    };
    const QJsonObject plain = versionsOf("process.plugin");
    EXPECT_EQ(plain.keys(), facts);
    EXPECT_EQ(plain.value("versionString").toString(), appVersionString());

    const QJsonObject debug = versionsOf("app.tavo.debug");
    // The seven facts above plus uuid make eight.
    EXPECT_EQ(debug.keys().size(), 8);
    EXPECT_EQ(debug.value("uuid").toString(), VxApp::shared().appInfo().userID);
    EXPECT_FALSE(debug.value("uuid").toString().isEmpty());
}

TEST_F(ProcessHandlerTest, TwoTogglesRestoreTheSetting) {
    // The registered default is a fallback for a key with no stored value. Removing the stored one
    // makes the test start from true, whatever ran before.
    UserDefaults::standard().registerDefaults({{rawValue(PreferKey::autoInstallPreloadedPluginsAtLaunch), true}});
    ASSERT_TRUE(removePrefers(UserDefaults::standard(), {PreferKey::autoInstallPreloadedPluginsAtLaunch}));
    const auto engine = start("process.plugin");
    EXPECT_EQ(eval(*engine, "process.installPreloadPluginsAtLaunch()"), "true");
    eval(*engine, "process.toggleInstallPreloadPluginsAtLaunch()");
    EXPECT_EQ(eval(*engine, "process.installPreloadPluginsAtLaunch()"), "false");
    // Reading the defaults directly shows that the toggle wrote false there and did not just
    // change what the script sees.
    EXPECT_EQ(UserDefaults::standard().object(rawValue(PreferKey::autoInstallPreloadedPluginsAtLaunch)), false)
        << "stored";
    eval(*engine, "process.toggleInstallPreloadPluginsAtLaunch()");
    EXPECT_EQ(eval(*engine, "process.installPreloadPluginsAtLaunch()"), "true");
}

TEST_F(ProcessHandlerTest, UpdateCheckIsCountedForAnyArgument) {
    const auto engine = start("process.plugin");
    // Other tests may have sent the same event, so the difference is checked and not the total.
    const qsizetype before = sentEventCount("checkForUpdates");
    eval(*engine, "_process.checkForUpdates(''); _process.checkForUpdates('anything')");
    // The calls are counted on the main thread, so its pending work must run before the count is
    // read.
    drainMain();
    EXPECT_EQ(sentEventCount("checkForUpdates"), before + 2);
}

}  // namespace
