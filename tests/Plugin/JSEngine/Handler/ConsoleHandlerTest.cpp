#include <gtest/gtest.h>

#include <thread>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/LogCapture.h"

using namespace scripttest;

// Values JSON cannot write are logged in their plain form, down to the bare tag when
// that fails too; console.log itself never throws, and the line is the plugin's own.
TEST(ConsoleHandler, ValuesJSONCannotWriteAreLoggedWithoutThrowing) {
    const struct {
        const char* name;
        const char* make;  // a script that sets `value`
        QString logged;
    } cases[] = {
        {"array 100,000 deep", "value = []; for (var i = 0; i < 100000; i++) value = [value];", "[object Array]"},
        {"object 100,000 deep", "value = {}; for (var i = 0; i < 100000; i++) value = { a: value };",
         "[object Object]"},
        {"cycle without a prototype", "value = Object.create(null); value.self = value;", "[object Object]"},
        {"array holding a BigInt", "value = [1, 2n];", "1,2"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        TempPlugin plugin(QStringLiteral("var value, threw = 'no';\n%1\n"
                                         "try { console.log(value); } catch (error) { threw = String(error); }\n")
                              .arg(c.make));
        // On a worker, as the plugin service runs entry scripts: JSON.stringify takes over a
        // second to give up on a value this deep, past a main-thread call's time limit.
        std::shared_ptr<JSEngine> engine;
        std::thread worker([&] { engine = runPlugin(unservedModules(), "console.values", plugin.folder()); });
        worker.join();
        ASSERT_TRUE(engine) << c.name;
        EXPECT_EQ(eval(*engine, "threw"), "no") << c.name;
        const std::vector<CapturedLine> lines = log.pluginLines("console.values", c.logged);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].message, c.logged) << c.name;
        EXPECT_TRUE(lines[0].fromPlugin) << c.name;
        stopPlugin("console.values");
    }
}
