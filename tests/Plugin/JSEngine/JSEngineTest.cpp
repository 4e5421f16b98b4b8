/*
 * Covers an engine from setup to its end: the globals it defines, console and exception logging,
 * events sent from native code, the failures of a run, and the passing of bytes and strings. Tests
 * of the API alone create an engine and set it up; the others mostly go through `runPlugin`, which
 * also registers the engine under its identifier until `stopPlugin`. Scripts record what happened
 * in globals or in the log, and the tests read these back with `eval` or `LogCapture`. Work that
 * reaches a script or the main thread through a queue is drained or polled for before it is
 * checked.
 */
#include <gtest/gtest.h>
#include <spdlog/pattern_formatter.h>
#include <sys/stat.h>

#include <thread>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Util/LogFileSink.h"
#include "Util/NotificationCenter.h"
#include "Util/Path.h"
#include "Util/PluginFile.h"
#include "Util/VxAppNotifications.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

TEST(JSEngineTest, SetupDefinesThePluginApi) {
    auto engine = JSEngine::create({"engine.api", {}, {}, false});
    ASSERT_TRUE(engine->setup(unservedModules()));
    // The bare `clearInterval` is expected to be undefined although `setInterval` is a global: an
    // interval is cleared through `timerJS.clearInterval`.
    const std::pair<QString, QString> globals[] = {
        {"typeof console._log", "function"},          {"typeof console.warn", "function"},
        {"typeof tavo.require", "function"},          {"typeof require", "function"},
        {"typeof timerJS.clearInterval", "function"}, {"typeof setTimeout", "function"},
        {"typeof clearTimeout", "function"},          {"typeof setInterval", "function"},
        {"typeof clearInterval", "undefined"},        {"typeof _fireEventNamed", "function"},
        {"tavo._pluginIdentifier()", "engine.api"},
    };
    for (const auto& [expression, expected] : globals)
        EXPECT_EQ(eval(*engine, expression), expected) << expression.toStdString();
    // Compared as a list, so the order in which the scripts are injected is fixed too, not just
    // which ones there are.
    EXPECT_EQ(engine->injectedLibs(), QStringList({"bounded-json.js", "tavo-console.js", "console", "common.js"}));
}

TEST(JSEngineTest, ConsoleLogsEveryLevelTaggedWithThePlugin) {
    LogCapture log;
    auto engine = runPlugin(unservedModules(), "engine.console", fixture("console-levels"));
    ASSERT_TRUE(engine);
    // One entry for each console call of the fixture, in order. An object is logged as its type
    // followed by its JSON, and an empty message still makes a line.
    const std::vector<std::pair<QString, spdlog::level::level_enum>> expected{
        {"v", spdlog::level::trace},     {"d", spdlog::level::debug}, {"i", spdlog::level::info},
        {"w", spdlog::level::warn},      {"e", spdlog::level::err},   {"object {\"a\":1}", spdlog::level::info},
        {"upper", spdlog::level::debug}, {"", spdlog::level::warn},
    };
    std::vector<std::pair<QString, spdlog::level::level_enum>> logged;
    for (const CapturedLine& line : log.lines()) {
        // Lines starting with "require" are left out, so that only the console calls remain for
        // the comparison.
        if (line.plugin == "engine.console" && !line.message.startsWith("require"))
            logged.emplace_back(line.message, line.level);
    }
    // Comparing whole lists catches a missing, repeated or reordered line as well as a wrong
    // level.
    EXPECT_EQ(logged, expected);
    stopPlugin("engine.console");
}

TEST(JSEngineTest, ScriptErrorsAreLoggedWithLocationAndTheHostCarriesOn) {
    const std::pair<QString, QString> cases[] = {
        {"syntax-error", "index.js:3"},
        {"throws", "index.js:3"},
    };
    for (const auto& [plugin, location] : cases) {
        LogCapture log;
        int loads = 0;
        // Counts the load announcements of this plugin alone. The observer writes to a counter
        // local to this round, so it is removed before the round ends.
        const auto token = NotificationCenter::defaultCenter().addObserver(
            VxAppNotification::tavoOnLoad, [&, id = plugin](const Notification& note) {
                if (note.userInfo.value(VxAppNotification::tavoKeyPluginID) == id) ++loads;
            });
        auto engine = runPlugin(unservedModules(), plugin, fixture(plugin));
        ASSERT_TRUE(engine);
        const auto errors = log.pluginLines(plugin, "exception: ");
        ASSERT_FALSE(errors.empty()) << plugin.toStdString();
        EXPECT_TRUE(errors.front().message.contains(location)) << errors.front().message.toStdString();
        EXPECT_EQ(errors.front().level, spdlog::level::err);
        // The context must still evaluate scripts after the entry script failed.
        EXPECT_EQ(eval(*engine, "1 + 1"), "2");
        // The announcement may still be waiting on the main thread, so that is drained before the
        // count is read.
        drainMain();
        EXPECT_EQ(loads, 1) << "load is announced even when the script failed";
        NotificationCenter::defaultCenter().removeObserver(token);
        stopPlugin(plugin);
    }
}

// Every part of an exception's lines is the script's choice: a plugin throwing in a loop
// fills its own share of the log, never the reserve kept for the application's lines.
TEST(JSEngineTest, ExceptionLinesCountAgainstThePluginsShareOfTheLog) {
    const struct {
        const char* name;
        const char* thrown;  // an expression whose value the listener throws; holds 'x' 600 times
    } cases[] = {
        {"an error's message", "new Error(long)"},
        {"a stack it set", "{ stack: long }"},
        {"an error's name", "Object.assign(new Error('m'), { name: long })"},
    };
    // The caps are small so that the plugin's share runs out quickly. 200 exceptions of at least
    // 600 bytes make 120,000 bytes, while a share of 8,192 has room for at most 13 such lines.
    const LogDayCaps caps{
        .day = 64 * 1024, .pluginShare = 8 * 1024, .applicationReserve = 16 * 1024, .aboutPluginAllowance = 2048};
    // Matches the script's `long`: joining an array of 601 empty slots puts 600 separators between
    // them.
    const QString thrownText(600, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LogCapture capture;  // lets every level through the logger
        QTemporaryDir logs;
        const auto file = std::make_shared<LogFileSink>(logs.path(), caps);
        // Writes the message alone, without a time or level in front.
        file->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v"));
        file->set_level(spdlog::level::info);
        const auto fanOut = captureFanOutOn(*spdlog::default_logger());
        fanOut->add(file);
        // The plugin replaces the function that native events are delivered to, so each event
        // fired below throws once.
        TempPlugin plugin(QStringLiteral("var long = new Array(601).join('x');\n"
                                         "_fireEventNamed = function () { throw %1; };\n")
                              .arg(c.thrown));
        auto engine = runPlugin(unservedModules(), "engine.throwing", plugin.folder());
        ASSERT_TRUE(engine);
        for (int i = 0; i < 200; ++i) engine->fireEvent("tick", {}, "os");
        // The events are queued, so all the throws must be over before the application's line is
        // logged; only then does that line show that the reserve survived a full share.
        ASSERT_TRUE(waitForQueuedCalls(*engine));
        logInfo("the application's own line");
        // Taken off before the stop, so that nothing logged while stopping gets into the file read
        // below.
        fanOut->remove(file);
        stopPlugin("engine.throwing");

        QFile written(logs.filePath(todayLogFileName()));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        qsizetype pluginsBytes = 0;
        for (const QString& line : text.split('\n')) {
            // Only lines holding the full thrown text count as the plugin's, which leaves out the
            // notice about its share. The added byte is the newline that splitting removed.
            if (line.contains(thrownText)) pluginsBytes += line.toUtf8().size() + 1;
        }
        // Without this, a file that holds no exception at all would pass the upper limit below.
        EXPECT_GT(pluginsBytes, 0);
        EXPECT_LE(pluginsBytes, caps.pluginShare);
        EXPECT_TRUE(text.contains("Lines of plugin engine.throwing reached 8 KiB today"));
        EXPECT_TRUE(text.contains("the application's own line\n"));
    }
}

TEST(JSEngineTest, EventsFromNativeCodeReachTheScript) {
    TempPlugin plugin(R"(
        var seen = [];
        tavo.on('load', function () { seen.push('load'); });
        _addEventListener('popover', 'onClick', function (a, b) { seen.push('row1:' + a + b); }, 'row1');
        _addEventListener('popover', 'onClick', function () { seen.push('any'); });
    )");
    auto engine = runPlugin(unservedModules(), "engine.events", plugin.folder());
    ASSERT_TRUE(engine);
    // Lets "load" arrive first, as the expected order begins with it.
    drainMain();
    // The event for `row1` reaches the listener bound to that id and the one bound to none, while
    // the event for `row2` reaches only the latter. That gives "row1:x1,any" and then "any".
    engine->fireEvent("onClick", {"x", 1}, "popover", "row1");
    engine->fireEvent("onClick", {}, "popover", "row2");
    EXPECT_EQ(eval(*engine, "seen.join(',')"), "load,row1:x1,any,any");

    // Exactly four arguments, absent parameters and object id as [] and "".
    eval(*engine, "_fireEventNamed = function () { seen = JSON.stringify(Array.prototype.slice.call(arguments)); }");
    engine->fireEvent("tick", {}, "os");
    EXPECT_EQ(eval(*engine, "seen"), R"(["tick","os",[],""])");
    stopPlugin("engine.events");
}

TEST(JSEngineTest, ListenerErrorsAreReportedAndOtherListenersStillRun) {
    LogCapture log;
    // The failing listener is added first, so `ran` can only reach 1 if its exception does not end
    // the delivery.
    TempPlugin plugin(R"(
        var ran = 0;
        tavo.on('query', function () { throw new Error('listener failed'); });
        tavo.on('query', function (q, k) { ran += 1; });
    )");
    auto engine = runPlugin(unservedModules(), "engine.listener-error", plugin.folder());
    ASSERT_TRUE(engine);
    // The event comes as a notification whose plugin identifier names the engine it is meant for.
    NotificationCenter::defaultCenter().post(VxAppNotification::tavoOnQuery,
                                             {{VxAppNotification::tavoKeyPluginID, "engine.listener-error"},
                                              {VxAppNotification::tavoKeyQuery, "q"},
                                              {VxAppNotification::tavoKeyKeyword, "k"}});
    EXPECT_EQ(eval(*engine, "ran"), "1");
    EXPECT_FALSE(log.pluginLines("engine.listener-error", "listener failed").empty());
    stopPlugin("engine.listener-error");
}

TEST(JSEngineTest, MissingEventFunctionIsLoggedAndNothingIsCalled) {
    LogCapture log;
    // The function exists once setup is done, so the plugin has to remove it itself.
    TempPlugin plugin("_fireEventNamed = undefined;");
    auto engine = runPlugin(unservedModules(), "engine.no-dispatch", plugin.folder());
    ASSERT_TRUE(engine);
    engine->fireEvent("onClick", {}, "popover");
    // The event is delivered through the engine's queue, so the line may come after `fireEvent`
    // has returned.
    EXPECT_TRUE(waitFor([&] { return log.contains("No function named _fireEventNamed found."); }));
    stopPlugin("engine.no-dispatch");
}

TEST(JSEngineTest, PluginsCannotSeeEachOthersGlobals) {
    // Tries three ways to leak: a global variable, a property of the global object, and a property
    // on the prototype that plain objects inherit from.
    TempPlugin first("var secret = 'first'; globalThis.shared = 1; Object.prototype.leak = 1;");
    TempPlugin second("var mine = 2;");
    auto a = runPlugin(unservedModules(), "engine.first", first.folder());
    auto b = runPlugin(unservedModules(), "engine.second", second.folder());
    ASSERT_TRUE(a && b);
    // Three `typeof` answers joined without a separator, one for each way.
    EXPECT_EQ(eval(*b, "typeof secret + typeof shared + typeof ({}).leak"), "undefinedundefinedundefined");
    EXPECT_EQ(eval(*a, "typeof mine"), "undefined");
    stopPlugin("engine.first");
    stopPlugin("engine.second");
}

TEST(JSEngineTest, EntryScriptRunsOffTheMainThreadWhileItServesEvents) {
    LogCapture log;
    TempPlugin plugin("tavo.on('load', function () { console.info('loaded'); }); console.info('evaluated');");
    std::shared_ptr<JSEngine> engine;
    // The run is started on another thread, and joining it makes `engine` readable here without a
    // lock.
    std::thread worker([&] { engine = runPlugin(unservedModules(), "engine.worker", plugin.folder()); });
    worker.join();
    ASSERT_TRUE(engine);
    // No waiting is needed here: the entry script has been evaluated by the time `runPlugin`
    // returned on the worker. "load" is delivered separately and may come later, so the next check
    // polls for it.
    EXPECT_EQ(log.pluginLines("engine.worker", "evaluated").size(), 1u);
    EXPECT_TRUE(waitFor([&] { return log.pluginLines("engine.worker", "loaded").size() == 1u; }));
    stopPlugin("engine.worker");
}

TEST(JSEngineTest, ARunEmitsNothingAndCompletesWhenItsEngineGoes) {
    // A dropped subscription of a run that never ended would keep its chain of observers forever.
    TempPlugin plugin("var version = 1;");
    // Created by hand, because the test needs the observable that `run` returns.
    auto engine = JSEngine::create({"engine.run.ends", plugin.folder(), "index.js", false});
    ASSERT_TRUE(engine->setup(unservedModules()));
    int values = 0;
    bool completed = false;
    // The error handler is left empty, so a failing run would show up below as one that never
    // completes.
    const rx::Disposable subscription =
        engine->run().subscribe([&](const auto&) { ++values; }, {}, [&] { completed = true; });
    drainMain();
    // The end of the entry script does not complete the run; it lasts as long as the engine does.
    EXPECT_FALSE(completed);
    // Two owners have to let go: this pointer and the registry, which `stopPlugin` clears.
    engine.reset();
    stopPlugin("engine.run.ends");
    EXPECT_TRUE(waitFor([&] { return completed; }));
    EXPECT_EQ(values, 0);
}

TEST(JSEngineTest, RunFailuresLeaveTheRegisteredEngineAlone) {
    TempPlugin plugin("var version = 1;");
    auto running = runPlugin(unservedModules(), "engine.failures", plugin.folder());
    ASSERT_TRUE(running);
    // The cases use the identifier of the engine already running, so a run that registered itself
    // before checking its script would replace it. Messages are matched by their beginning, since
    // a path may follow.
    const std::pair<JSEngineData, QString> cases[] = {
        {{"engine.failures", "", "index.js", false}, "No cwd speicified"},
        {{"engine.failures", plugin.folder(), "missing.js", false}, "No such file or dicrectory: "},
        {{"engine.failures", plugin.folder(), "../index.js", false}, "No such file or dicrectory: "},
        {{"engine.failures", plugin.folder() + "/gone", "index.js", false}, "No such file or dicrectory: "},
    };
    for (const auto& [data, message] : cases) {
        auto engine = JSEngine::create(data);
        // Setup succeeds in each case; it is the run that reports the folder or script.
        ASSERT_TRUE(engine->setup(unservedModules()));
        std::optional<VxError> failure;
        engine->run().subscribe([](const auto&) {}, [&](const VxError& error) { failure = error; });
        // Read right after subscribing, so the failure has to be delivered before `subscribe`
        // returns.
        ASSERT_TRUE(failure) << data.script.toStdString();
        EXPECT_TRUE(failure->message().startsWith(message)) << failure->message().toStdString();
        // The registry must still hand out the very engine that was running before.
        EXPECT_EQ(JSPluginCenter::shared().engine("engine.failures"), running);
    }
    stopPlugin("engine.failures");
}

// A missing entry script keeps its old message; one that is there but would block or
// never end when read (a FIFO, a link to a device, a folder) says so, and an oversized
// one is refused unread.
TEST(JSEngineTest, EntryScriptsThatAreNoRegularFileAreToldFromMissingOnes) {
    TempPlugin plugin;
    const QString folder = plugin.folder();
    // Opening a FIFO to read blocks until something writes to it, and nothing here does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/fifo.js").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", folder + "/zero.js"));
    ASSERT_TRUE(QDir(folder).mkdir("folder.js"));
    QFile large(folder + "/large.js");
    // One byte past the limit, so 16 MiB itself is not covered here. Resizing sets the length
    // without the test having to write the content.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(pluginFileLimit(PluginFileKind::script) + 1));
    large.close();
    // The message about size names the canonical folder, whereas the others repeat the folder as
    // it was given.
    const std::pair<QString, QString> cases[] = {
        {"missing.js", "No such file or dicrectory: " + folder + "/missing.js"},
        {"fifo.js", "Not a regular file: " + folder + "/fifo.js"},
        {"zero.js", "Not a regular file: " + folder + "/zero.js"},
        {"folder.js", "Not a regular file: " + folder + "/folder.js"},
        {"large.js", "The script is larger than 16 MiB: " + QFileInfo(folder).canonicalFilePath() + "/large.js"},
    };
    for (const auto& [script, message] : cases) {
        auto engine = JSEngine::create({"engine.entry", folder, script, false});
        ASSERT_TRUE(engine->setup(unservedModules()));
        std::optional<VxError> failure;
        engine->run().subscribe([](const auto&) {}, [&](const VxError& error) { failure = error; });
        ASSERT_TRUE(failure) << script.toStdString();
        EXPECT_EQ(failure->message(), message);
    }
    stopPlugin("engine.entry");
}

TEST(JSEngineTest, ByteBuffersCrossBothWays) {
    auto engine = JSEngine::create({"engine.bytes", {}, {}, false});
    ASSERT_TRUE(engine->setup(unservedModules()));
    JSContextRef ctx = engine->context();
    // Shared by the calls below and checked once at the end, so an exception from a conversion
    // fails the test even where its result looks right.
    JSValueRef exception = nullptr;

    // Covers an empty buffer, which must still give a value and not null, and bytes with a zero in
    // front. The length is passed because a plain C string would end at that zero.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x00\x01\xff", 3)}) {
        JSValueRef buffer = engine->arrayBuffer(bytes, &exception);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(script::bytes(ctx, buffer, &exception), bytes);
    }
    // A view sees only its own window of the buffer.
    const ScriptString view("new Uint8Array([1, 2, 3, 4]).subarray(1, 3)");
    JSValueRef subarray = JSEvaluateScript(ctx, view.ref(), nullptr, nullptr, 1, &exception);
    EXPECT_EQ(script::bytes(ctx, subarray, &exception), QByteArray("\x02\x03", 2));
    // A number is not a buffer: the answer is no value at all, which differs from empty bytes, and
    // no exception is raised.
    EXPECT_EQ(script::bytes(ctx, JSValueMakeNumber(ctx, 1), &exception), std::nullopt);
    EXPECT_EQ(exception, nullptr);
}

// Every engine's thread makes script strings of the same literals (the scripts each engine
// evaluates): making one must leave the literal as it is, not write into it.
TEST(JSEngineTest, AScriptStringLeavesTheTextItIsMadeOfAlone) {
    const QString literal = QStringLiteral("function setTimeout(callback, ms) {}");
    // `constData` does not detach the string, so taking the address leaves the shared text where
    // it is. A different address afterwards would mean that the text had been copied in order to
    // be written to.
    const QChar* const before = literal.constData();
    const ScriptString made(literal);
    EXPECT_EQ(literal.constData(), before);
    EXPECT_EQ(made.toQString(), literal);
}

}  // namespace
