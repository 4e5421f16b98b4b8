#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "stopped.reads.plugin";

// `looping(mark)` makes a function that logs "reached" and its mark, then never returns;
// `later(call)` makes the call from a timer and logs "reached went on" should it return.
const QString kLooping = QStringLiteral(
    "function reach(mark) { console.log('reached ' + mark); }\n"
    "function looping(mark) { return function () { reach(mark); while (true) {} }; }\n"
    "function later(call) { setTimeout(function () { call(); reach('went on'); }, 0); }\n");

// The marks logged, in order.
QString reached(const LogCapture& log) {
    QStringList marks;
    for (const auto& line : log.pluginLines(kPlugin, QStringLiteral("reached ")))
        marks << line.message.section(QStringLiteral("reached "), 1);
    return marks.join(QLatin1Char(','));
}

}  // namespace

// A call that hands a native method values whose reads loop (a getter, a toString, a Proxy's
// traps) is ended by the watchdog in the first loop: the native method reads nothing more of
// the script (no second loop runs, no callback is made), it returns with the exception, the
// script goes no further and the plugin is stopped for its time. The loops never end by
// themselves, so the outcome does not depend on how fast the machine is.
TEST(StoppedCallReads, NoScriptCodeRunsOnceTheWatchdogEndedTheCall) {
    const struct {
        const char* name;
        const char* script;
        const char* reached;  // the marks noted, in order
    } cases[] = {
        {"a toString and a getter into setMenuBar",
         "require('menu-bar'); var item = { toString: looping('toString') };\n"
         "Object.defineProperty(item, 'title', { get: looping('title'), enumerable: true });\n"
         "later(function () { _menuBar._setMenuBar(item, function () { reach('callback'); }); });",
         "toString"},
        {"a Proxy whose traps loop into setMenuBar",
         "require('menu-bar'); var proxy = new Proxy({}, { get: looping('get'), ownKeys: looping('ownKeys') });\n"
         "later(function () { _menuBar._setMenuBar(proxy, function () { reach('callback'); }); });",
         "get"},
        {"a getter into setMenuBar through its module",
         "var item = { get title() { reach('title'); while (true) {} } };\n"
         "later(function () { require('menu-bar').setMenuBar(item, function () { reach('callback'); }); });",
         "title"},
        {"a getter into the mini window through its module",
         "var item = { get detail() { reach('detail'); while (true) {} } };\n"
         "later(function () { require('mini-window').set(item, function () { reach('callback'); }); });",
         "detail"},
        {"two texts into one native method",
         "require('cache');\n"
         "later(function () { _cache._setObjForKey({ toString: looping('first') }, { toString: looping('second') }); "
         "});",
         "first"},
        {"a toJSON into a hot key",
         "require('hotkey');\n"
         "later(function () { _hotkey._bind({ toJSON: looping('toJSON') }, function () { reach('bound'); }); "
         "});",
         "toJSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TempPlugin plugin(kLooping + QString::fromLatin1(c.script));
        const std::shared_ptr<JSEngine> engine = runPlugin(liveModules(), kPlugin, plugin.folder());
        ASSERT_NE(engine, nullptr);
        // A second of the call's own processor time, however long a busy machine takes to give it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->stopped(); }, 120000));
        drainMain();
        EXPECT_FALSE(log.pluginLines(kPlugin, QStringLiteral("ran over its time limit")).empty());
        EXPECT_EQ(reached(log), QString::fromLatin1(c.reached));
        stopPlugin(kPlugin);
    }
}
