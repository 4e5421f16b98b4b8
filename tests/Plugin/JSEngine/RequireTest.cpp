#include <gtest/gtest.h>

#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

class RequireTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = runPlugin(unservedModules(), kPlugin, fixture("require"));
        ASSERT_TRUE(engine_);
    }
    void TearDown() override { stopPlugin(kPlugin); }

    static constexpr const char* kPlugin = "require.plugin";
    std::shared_ptr<JSEngine> engine_;
};

TEST_F(RequireTest, ResolvesJsonModulesLibrariesThenPluginFiles) {
    const std::pair<QString, QString> cases[] = {
        // JSON files: a new object on every require.
        {"require('data.json').nested.list.length", "3"},
        {"require('data.json') !== require('data.json')", "true"},
        // Native modules win over everything else. The first require gives the module's
        // script-facing object (not the global named like the module, which most lack),
        // and a second require the same object again.
        {"require('console') === console", "true"},
        {"require('console') === require('console')", "true"},
        {"typeof crypto", "undefined"},
        {"require('crypto').md5('a')", "0cc175b9c0f1b6a831c399e269772661"},
        {"require('crypto') === require('crypto')", "true"},
        {"typeof require('menu-bar').setMenuBar", "function"},
        {"require('menu-bar') === require('menu-bar')", "true"},
        // Library scripts from the application's resources, loaded once: a second
        // require gives the library again, not undefined.
        {"typeof require('lodash').chunk", "function"},
        {"require('lodash') === require('lodash')", "true"},
        {"typeof require('lodash-internal').map", "function"},
        {"typeof require('underscore').map", "function"},
        {"require('moment')(0).utc().format('YYYY')", "1970"},
        // Plugin files are evaluated again on every require.
        {"require('helper.js').value + require('helper.js').value", "84"},
        {"helperRuns", "2"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(eval(*engine_, expression), expected) << expression.toStdString();
    }
}

TEST_F(RequireTest, FailuresGiveUndefinedAndALogLine) {
    const std::pair<QString, QString> cases[] = {
        {"list.json", "Failed to generate json obj."},
        {"broken.json", "Can't inject js file: "},
        {"missing.json", "Can't inject js file: "},
        {"Console", "found in main bundle."},               // names are case-sensitive
        {"tavo", "found in main bundle."},                  // the root object is not a module
        {"underscore.js", "found in main bundle."},         // library names carry no extension
        {"common.js", ""},                                  // loaded at set-up: nothing more to give
        {"../console-levels/index.js", "outside sandbox"},  // another plugin's file
        {"/etc/hosts", "outside sandbox"},
        {"../../../../../../etc/passwd.json", "outside sandbox"},
    };
    for (const auto& [name, logged] : cases) {
        LogCapture log;
        EXPECT_EQ(eval(*engine_, "typeof require('" + name + "')").toStdString(), "undefined") << name.toStdString();
        if (!logged.isEmpty()) {
            EXPECT_TRUE(log.contains(logged)) << name.toStdString();
        }
    }
}

TEST_F(RequireTest, ModulesAreBoundUnderTheirGlobalNames) {
    EXPECT_EQ(eval(*engine_, "typeof console._log"), "function");
    EXPECT_EQ(camelCasedModuleName("menu-bar"), "menuBar");
    EXPECT_EQ(camelCasedModuleName("Mini--Window"), "miniWindow");
    EXPECT_EQ((HandlerType{"mini-window", {}, false, nullptr}.globalName()), "_miniWindow");
    EXPECT_EQ((HandlerType{"console", {}, true, nullptr}.globalName()), "console");
}

}  // namespace
