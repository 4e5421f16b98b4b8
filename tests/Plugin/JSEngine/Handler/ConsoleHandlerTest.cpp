#include <gtest/gtest.h>

#include <thread>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

// JSON of `levels` objects each holding the next under "a", the innermost being `innermost`.
QString nestedObjects(int levels, const QString& innermost) {
    return QStringLiteral("{\"a\":").repeated(levels) + innermost + QStringLiteral("}").repeated(levels);
}

}  // namespace

// Values JSON cannot write are logged in their plain form, down to the bare tag when
// that fails too; arrays and objects nesting deeper than 256 are cut there with "…",
// at once and on the main thread, within its time limit. console.log itself never
// throws, and the line is the plugin's own.
TEST(ConsoleHandler, ValuesAreLoggedWithoutThrowingAndDeepOnesCut) {
    const QString cut = QStringLiteral("\"…\"");
    QString list = cut;
    for (int n = 59744; n < 60000; ++n)
        list = QStringLiteral("{\"n\":%1,\"label\":\"x\",\"next\":%2,\"end\":true}").arg(n).arg(list);
    const struct {
        const char* name;
        const char* make;  // a script that sets `value`
        QString logged;
    } cases[] = {
        {"array 100,000 deep", "value = []; for (var i = 0; i < 100000; i++) value = [value];",
         QStringLiteral("[").repeated(256) + cut + QStringLiteral("]").repeated(256)},
        {"object 100,000 deep", "value = {}; for (var i = 0; i < 100000; i++) value = { a: value };",
         nestedObjects(256, cut)},
        {"list 60,000 deep, four members a level",
         "value = null; for (var i = 0; i < 60000; i++) value = { n: i, label: 'x', next: value, end: true };", list},
        {"object 256 deep", "value = {}; for (var i = 0; i < 255; i++) value = { a: value };",
         nestedObjects(255, QStringLiteral("{}"))},
        {"object 257 deep", "value = {}; for (var i = 0; i < 256; i++) value = { a: value };", nestedObjects(256, cut)},
        {"cycle without a prototype", "value = Object.create(null); value.self = value;", "[object Object]"},
        {"array holding a BigInt", "value = [1, 2n];", "1,2"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        TempPlugin plugin(QStringLiteral("var value, threw = 'no';\n%1\n"
                                         "_fireEventNamed = function () {\n"
                                         "    try { console.log(value); } catch (error) { threw = String(error); }\n"
                                         "};\n")
                              .arg(c.make));
        // On a worker, as the plugin service runs entry scripts; the value is logged on the main thread.
        std::shared_ptr<JSEngine> engine;
        std::thread worker([&] { engine = runPlugin(unservedModules(), "console.values", plugin.folder()); });
        worker.join();
        ASSERT_TRUE(engine) << c.name;
        engine->fireEvent("tick", {}, "os");
        EXPECT_EQ(eval(*engine, "threw"), "no") << c.name;
        const std::vector<CapturedLine> lines = log.pluginLines("console.values", c.logged);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].message, c.logged) << c.name;
        EXPECT_TRUE(lines[0].fromPlugin) << c.name;
        stopPlugin("console.values");
    }
}
