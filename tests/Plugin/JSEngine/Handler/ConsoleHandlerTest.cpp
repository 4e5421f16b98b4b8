#include <gtest/gtest.h>

#include <thread>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "console.values";

// JSON of `levels` objects each holding the next under "a", the innermost being `innermost`.
QString nestedObjects(int levels, const QString& innermost) {
    return QStringLiteral("{\"a\":").repeated(levels) + innermost + QStringLiteral("}").repeated(levels);
}

// What console.log wrote of the `value` a plugin's entry script made, logged by an event
// handler, with what the script set as `expected`.
struct LoggedValue {
    bool ran = false;
    QString threw;  // "no" unless console.log threw
    std::vector<CapturedLine> lines;
    QString expected;
};

// `call` is what the handler does with `value`.
LoggedValue logValue(const QString& make, const QString& call = QStringLiteral("console.log(value)")) {
    LogCapture log;
    TempPlugin plugin(QStringLiteral("var value, expected, threw = 'no';\n%1\n"
                                     "_fireEventNamed = function (name) {\n"
                                     "    if (name !== 'tick') return;  // the load event comes too\n"
                                     "    try { %2; } catch (error) { threw = String(error); }\n"
                                     "};\n")
                          .arg(make, call));
    // On a worker, as the plugin service runs entry scripts: making a large value there is no call
    // on the main thread.
    std::shared_ptr<JSEngine> engine;
    std::thread worker([&] { engine = runPlugin(unservedModules(), kPlugin, plugin.folder()); });
    worker.join();
    if (!engine) return {};
    engine->fireEvent("tick", {}, "os");
    LoggedValue logged{true, eval(*engine, "threw"), {}, eval(*engine, "expected")};
    for (const CapturedLine& line : log.pluginLines(kPlugin)) {
        if (line.fromPlugin) logged.lines.push_back(line);
    }
    EXPECT_FALSE(engine->stopped());
    stopPlugin(kPlugin);
    return logged;
}

// The value ran, threw nothing and was logged as one line holding what `expected` gave.
void expectOneLineAsExpected(const LoggedValue& logged) {
    ASSERT_TRUE(logged.ran);
    EXPECT_EQ(logged.threw, "no");
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_EQ(logged.lines[0].message.size(), logged.expected.size());
    EXPECT_TRUE(logged.lines[0].message == logged.expected)
        << "logged " << logged.lines[0].message.left(200).toStdString() << " … "
        << logged.lines[0].message.right(200).toStdString();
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
        SCOPED_TRACE(c.name);
        const LoggedValue logged = logValue(QString::fromLatin1(c.make));
        ASSERT_TRUE(logged.ran);
        EXPECT_EQ(logged.threw, "no");
        ASSERT_EQ(logged.lines.size(), 1u);
        EXPECT_EQ(logged.lines[0].message, c.logged);
    }
}

// A value with more than 10,000 members in all (array elements and object members, counted
// depth first as they are written) is written up to its 10,000th; the rest of each array and
// object is one "…" (as a last element, or a last member "…": "…"). What is written is what
// JSON writes, also for members JSON writes in its own way. Other values are written as JSON
// writes them, whatever their size within the bound. All on the main thread, within its time limit.
TEST(ConsoleHandler, WideValuesAreCutAfterTheirFirstMembers) {
    const struct {
        const char* name;
        const char* make;      // a script that sets `value`
        const char* expected;  // an expression of what is logged
    } cases[] = {
        // Each object is two members: its place in the array and its one member.
        {"a million small objects", "value = []; for (var i = 0; i < 1000000; i++) value.push({ n: i });",
         "JSON.stringify(value.slice(0, 5000)).slice(0, -1) + ',\"…\"]'"},
        {"an object of 20,000 members", "value = {}; for (var i = 0; i < 20000; i++) value['k' + i] = i;",
         "JSON.stringify(Object.fromEntries(Object.entries(value).slice(0, 10000))).slice(0, -1) + "
         "',\"…\":\"…\"}'"},
        {"an empty array 4,000,000,000 long", "value = new Array(4e9);", "'[' + 'null,'.repeat(10000) + '\"…\"]'"},
        {"a typed array of 10,000,000 bytes", "value = new Uint8Array(1e7);",
         "'{' + Array.from({ length: 10000 }, function (_, i) { return '\"' + i + '\":0'; }).join() + "
         "',\"…\":\"…\"}'"},
        // 256 members on the nested path (the 257th cut for its depth), then the numbers.
        {"deep, then wide",
         "var deep = []; for (var i = 0; i < 300; i++) deep = [deep];\n"
         "var wide = []; for (var i = 0; i < 1000000; i++) wide.push(i);\n"
         "value = [deep, wide];",
         "'[' + '['.repeat(255) + '\"…\"' + ']'.repeat(255) + ',' + "
         "JSON.stringify(wide.slice(0, 10000 - 257)).slice(0, -1) + ',\"…\"]]'"},
        // The object of two members takes two of the 10,000.
        {"members JSON writes its own way, then many",
         "value = [new Date(0), new Number(3), new String('s'), undefined, function () {}, NaN, 'a\"b\\n',\n"
         "    { toJSON: function (key) { return 'key ' + key; } }, { gone: undefined, kept: null }];\n"
         "for (var i = 0; i < 20000; i++) value.push(i);",
         "JSON.stringify(value.slice(0, 9998)).slice(0, -1) + ',\"…\"]'"},
        {"a cycle in a wide array", "value = [1]; value.push(value); for (var i = 0; i < 20000; i++) value.push(i);",
         "'[object Array]'"},
        {"a cycle in a small array", "value = [1]; value.push(value);", "String(value)"},
        {"10,000 numbers", "value = []; for (var i = 0; i < 10000; i++) value.push(i);", "JSON.stringify(value)"},
        {"5,000 objects of one member", "value = []; for (var i = 0; i < 5000; i++) value.push({ n: i });",
         "JSON.stringify(value)"},
        {"members JSON writes its own way",
         "value = { when: new Date(0), list: [1, 'a\"b', null, undefined, function () {}, NaN],\n"
         "    nested: { deeper: { deepest: [true] } }, wrapped: new Number(3),\n"
         "    custom: { toJSON: function (key) { return 'key ' + key; } } };",
         "JSON.stringify(value)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoggedValue logged = logValue(
            QStringLiteral("%1\nexpected = %2;").arg(QString::fromUtf8(c.make), QString::fromUtf8(c.expected)));
        expectOneLineAsExpected(logged);
    }
}

// One call writes at most 1,048,576 characters of its arguments' texts, the rest cut with "…",
// whatever the value's shape: long strings, one string referred to many times, long keys,
// what a toJSON gives, a tag that claims another kind, values JSON cannot write beside wide
// arrays. Within the cut the text is what JSON writes. All on the main thread, within its
// time limit.
TEST(ConsoleHandler, EachCallIsCutAfterItsFirstMebicharacterWhateverTheValuesShape) {
    const struct {
        const char* name;
        const char* make;      // a script that sets `value`
        const char* expected;  // an expression of what is logged
        const char* call = "console.log(value)";
    } cases[] = {
        {"10,000 references to one 100 KB string",
         "var s = 'x'.repeat(100000); value = []; for (var i = 0; i < 10000; i++) value.push(s);",
         "('[' + new Array(12).fill(JSON.stringify(s)).join()).slice(0, 1 << 20) + '…'"},
        {"an object of 10,000 members, each the one 100 KB string",
         "var s = 'x'.repeat(100000); value = {}; for (var i = 0; i < 10000; i++) value['k' + i] = s;",
         "('{' + Array.from({ length: 12 }, function (_, i) { return '\"k' + i + '\":' + JSON.stringify(s); })"
         ".join()).slice(0, 1 << 20) + '…'"},
        {"a 70 MB string", "value = 'x'.repeat(70e6);", "value.slice(0, 1 << 20) + '…'"},
        {"a 70 MB key", "value = {}; value['k'.repeat(70e6)] = 1;", "'{\"' + 'k'.repeat((1 << 20) - 2) + '…'"},
        {"long strings nested deeper than the cut",
         "var s = 'x'.repeat(100000); value = s; for (var i = 0; i < 300; i++) value = { a: value, b: s };",
         "('{\"a\":'.repeat(256) + '\"…\"' + (',\"b\":' + JSON.stringify(s) + '}').repeat(11)).slice(0, 1 << 20) + "
         "'…'"},
        {"half a mebicharacter three times", "value = 'x'.repeat(1 << 19);",
         "(value + ' ' + value).slice(0, 1 << 20) + '…'", "console.log(value, value, value)"},
        {"a toJSON giving a wide array",
         "var big = new Array(1e6).fill(0); value = { toJSON: function () { return big; } };",
         "'[' + '0,'.repeat(10000) + '\"…\"]'"},
        {"an object whose tag claims a Number",
         "var big = new Array(1e6).fill(0); value = { big: big }; value[Symbol.toStringTag] = 'Number';",
         "'{\"big\":[' + '0,'.repeat(9999) + '\"…\"]}'"},
        {"a Number whose tag claims an Object", "value = [new Number(5)]; value[0][Symbol.toStringTag] = 'Object';",
         "'[5]'"},
        {"a String object whose text is 70 MB",
         "var big = 'y'.repeat(70e6); value = [new String('s')]; value[0].toString = function () { return big; };",
         "'[\"' + 'y'.repeat((1 << 20) - 2) + '…'"},
        {"a BigInt beside a wide array", "var big = new Array(8e6).fill(0); value = [1n, big];", "'1,[object Array]'"},
        {"itself beside a wide array", "var big = new Array(8e6).fill(0); value = [null, big]; value[0] = value;",
         "',[object Array]'"},
        {"a BigInt beside a wide array inside an array", "var big = new Array(8e6).fill(0); value = [1n, [big]];",
         "'1,[object Array]'"},
        {"an Error with a 70 MB message", "value = new Error('m'.repeat(70e6));",
         "'Error: ' + 'm'.repeat((1 << 20) - 7) + '…'"},
        {"exactly a mebicharacter", "value = 'x'.repeat(1 << 20);", "value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoggedValue logged =
            logValue(QStringLiteral("%1\nexpected = %2;").arg(QString::fromUtf8(c.make), QString::fromUtf8(c.expected)),
                     QString::fromUtf8(c.call));
        expectOneLineAsExpected(logged);
    }
}

// The native log takes at most 1,048,576 characters of a script's text, the rest cut with "…",
// and reads no more of it: one-byte and two-byte strings alike, never parting a pair. A level
// name it does not know, however long, logs at debug level.
TEST(ConsoleHandler, TheNativeLogReadsOnlyTheFirstMebicharacterOfAText) {
    const struct {
        const char* name;
        const char* make;  // a script that sets `value`
        const char* expected;
        const char* level = "'info'";
        spdlog::level::level_enum logged = spdlog::level::info;
    } cases[] = {
        {"70 MB of ASCII", "value = 'x'.repeat(70e6);", "value.slice(0, 1 << 20) + '…'"},
        {"two mebicharacters of Latin-1", "value = '\u00e9'.repeat(2 << 20);", "value.slice(0, 1 << 20) + '…'"},
        {"two mebicharacters beyond Latin-1", "value = '\u20ac'.repeat(2 << 20);", "value.slice(0, 1 << 20) + '…'"},
        {"a pair across the cut", "value = 'x'.repeat((1 << 20) - 1) + '\\ud83d\\ude00' + 'x'.repeat(10);",
         "'x'.repeat((1 << 20) - 1) + '…'"},
        {"a pair just past the cut", "value = 'x'.repeat(1 << 20) + '\\ud83d\\ude00';", "'x'.repeat(1 << 20) + '…'"},
        {"a pair after a mebicharacter beyond Latin-1", "value = '\u20ac'.repeat(1 << 20) + '\\ud83d\\ude00';",
         "'\u20ac'.repeat(1 << 20) + '…'"},
        // The line's UTF-8 holds "?" for it.
        {"a lone surrogate, then 2 MB", "value = '\u00e9\\udc00' + 'x'.repeat(2 << 20);",
         "'\u00e9?' + 'x'.repeat((1 << 20) - 2) + '…'"},
        {"exactly a mebicharacter", "value = 'x'.repeat(1 << 20);", "value"},
        // Made before the call, as the values are: what the call costs is the reading alone.
        {"a 70 MB level name", "value = 'm'; var level = 'x'.repeat(70e6);", "value", "level", spdlog::level::debug},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoggedValue logged =
            logValue(QStringLiteral("%1\nexpected = %2;").arg(QString::fromUtf8(c.make), QString::fromUtf8(c.expected)),
                     QStringLiteral("console._log(%1, value)").arg(QString::fromUtf8(c.level)));
        ASSERT_TRUE(logged.ran);
        EXPECT_EQ(logged.threw, "no");
        ASSERT_EQ(logged.lines.size(), 1u);
        EXPECT_EQ(logged.lines[0].level, c.logged);
        EXPECT_EQ(logged.lines[0].message.size(), logged.expected.size());
        EXPECT_TRUE(logged.lines[0].message == logged.expected)
            << "logged " << logged.lines[0].message.left(200).toStdString() << " … "
            << logged.lines[0].message.right(200).toStdString();
    }
}

// An uncaught error's line is cut the same way: its text is read no further than a line keeps.
TEST(ConsoleHandler, AnUncaughtErrorsLineIsCutAfterItsFirstMebicharacter) {
    LogCapture log;
    TempPlugin plugin(QStringLiteral("throw new Error('e'.repeat(70e6));"));
    std::thread worker([&] { runPlugin(unservedModules(), kPlugin, plugin.folder()); });
    worker.join();
    const QString expected =
        QStringLiteral("exception: Error: ") + QString(kMaxLogLineLength - 18, u'e') + QChar(0x2026);
    bool found = false;
    for (const CapturedLine& line : log.pluginLines(kPlugin)) {
        if (!line.message.startsWith(QStringLiteral("exception: Error: "))) continue;
        found = true;
        EXPECT_EQ(line.message.size(), expected.size());
        EXPECT_TRUE(line.message == expected) << line.message.right(200).toStdString();
    }
    EXPECT_TRUE(found);
    stopPlugin(kPlugin);
}
