/*
 * Checks how scripts read and write a plugin's declared settings, using a temporary database and
 * the shared PluginService. Reads and writes go through the pref wrapper or the raw _pref object
 * beneath it, and a successful write reaches both the stored row and the published plugin list.
 * The row has to exist before the engine uses it, so SetUp stores and publishes it first.
 */
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/PluginService.h"
#include "support/LogCapture.h"
#include "support/TempDatabase.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "app.tavo.test.prefs";

// The fixture declares "color" and two settings keyed "city".
class PreferencesHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto row = WPlugin::createOrUpdate(fixture("prefs"));
        ASSERT_TRUE(row);
        PluginService::shared().plugins.accept({*row});
        engine = runPlugin(liveModules(), kPlugin, fixture("prefs"));
        ASSERT_TRUE(engine);
    }
    void TearDown() override {
        stopPlugin(kPlugin);
        PluginService::shared().plugins.accept({});
    }

    QString run(const QString& expression) const { return eval(*engine, expression); }

    TempDatabase database;
    std::shared_ptr<JSEngine> engine;
};

TEST_F(PreferencesHandlerTest, ReadsTheDeclaredSettings) {
    EXPECT_EQ(run("pref.all().map(function (p) { return p.key + '=' + p.default; }).join()"),
              "color=0,city=Oslo,city=Bergen");
    EXPECT_EQ(run("pref.get('city').title"), "City") << "the first of two with the same key";
    EXPECT_EQ(run("pref.get('Color')"), "null") << "keys are compared exactly";
    // The raw call reports an unknown key as an empty string, where pref.get returns null.
    EXPECT_EQ(run("_pref._getPref('Color')"), "");
    EXPECT_EQ(run("_pref._all().charAt(0)"), "[");
}

TEST_F(PreferencesHandlerTest, SetStoresTheFirstMatchAndRepublishes) {
    EXPECT_EQ(run("pref.set('city', 'Tromsø')"), "true");
    EXPECT_EQ(run("pref.get('city').value"), "Tromsø");
    EXPECT_EQ(run("pref.all()[2].value"), "undefined") << "the second \"city\" is left alone";
    EXPECT_EQ(run("pref.set('Color', 'x')"), "false");

    const auto stored = PluginService::shared().plugin(kPlugin);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->prefsJSON->contains("Tromsø"));
    // The plugin list is republished on the main thread, so pending work there must run before the
    // list is compared with the row.
    drainMain();
    EXPECT_EQ(PluginService::shared().plugins.value().front().prefsJSON, stored->prefsJSON);
}

TEST_F(PreferencesHandlerTest, AFailedWriteIsReportedAndChangesNothing) {
    const QString before = run("_pref._all()");
    MainDB::shared().access([](SQLite::Database& db) {
        // The trigger aborts each UPDATE on the table but leaves reads working, so the settings
        // can still be compared afterwards.
        db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON WPlugin BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    LogCapture log;
    EXPECT_EQ(run("pref.set('city', 'Tromsø')"), "false");
    EXPECT_EQ(run("_pref._all()"), before);
    EXPECT_TRUE(log.contains("Failed to store the settings of app.tavo.test.prefs"));
    EXPECT_FALSE(log.contains("Tromsø")) << "setting values stay out of the log";
}

TEST_F(PreferencesHandlerTest, PluginsWithoutSettingsOrRow) {
    WPlugin bare;
    bare.identifier = "bare.plugin";
    bare.name = bare.version = "1";
    // This row is stored without any settings, which is a different case from having no row at
    // all.
    ASSERT_TRUE(WPlugin::insert(bare));
    TempPlugin folder("var pref = require('pref');");
    for (const char* identifier : {"bare.plugin", "not.installed"}) {
        LogCapture log;
        const auto other = runPlugin(liveModules(), identifier, folder.folder());
        ASSERT_TRUE(other);
        const bool installed = QLatin1String(identifier) == QLatin1String("bare.plugin");
        // An installed plugin without settings answers with an empty array, a missing one with an
        // empty string.
        EXPECT_EQ(eval(*other, "_pref._all()"), installed ? "[]" : "") << identifier;
        EXPECT_EQ(eval(*other, "_pref._getPref('city')"), "") << identifier;
        EXPECT_EQ(eval(*other, "_pref._setPref('city', 'x')"), "false") << identifier;
        // Each of the three calls above logs the error once for the missing plugin, hence 3.
        EXPECT_EQ(log.errors().count("No plugin found for identifier: not.installed"), installed ? 0 : 3);
        stopPlugin(identifier);
    }
}

}  // namespace
