/*
 * Checks the script-facing `tavo._…` functions by evaluating JavaScript in an engine and comparing
 * the text of the result. The formatting and address tests only set an engine up, as their answers
 * are there when the call returns. The command and feed tests write a temporary plugin, run it
 * under an identifier and poll until its callbacks have filled a global with their answers. Those
 * runs end with `stopPlugin`, and the replaced address opener is put back, because both outlive a
 * single test.
 */
#include <gtest/gtest.h>

#include "Plugin/JSEngine/Handler/TavoHandler.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/FixtureFeeds.h"
#include "support/LogCapture.h"

using namespace scripttest;

TEST(TavoHandler, FormatsBytesAndRefusesAppleScriptThroughTheCallback) {
    // The empty fields are the folder and the script: this engine is only set up, not run, which
    // is enough for `tavo` to exist.
    auto engine = JSEngine::create({"tavo.commands", {}, {}, false});
    ASSERT_TRUE(engine->setup(unservedModules()));
    LogCapture log;
    // 1536 bytes are 1.5 KB and round up to "2 KB". A negative size stays in bytes, NaN counts as
    // 0, and 1e30, beyond a 64-bit count, ends at "8 EB" (2^63 bytes). The last case reads
    // `answer` in the same script that passes the callback, so the refusal has to arrive before
    // `_runAppleScript` returns.
    const std::pair<QString, QString> cases[] = {
        {"tavo._formatBytes(1536)", "2 KB"},
        {"tavo._formatBytes(1048576)", "1 MB"},
        {"tavo._formatBytes(-5)", "-5 B"},
        {"tavo._formatBytes(NaN)", "0 B"},
        {"tavo._formatBytes(1e30)", "8 EB"},
        {"var answer; tavo._runAppleScript('beep', function (error) { answer = error; }); answer",
         "AppleScript is not available on this system."},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(eval(*engine, expression), expected) << expression.toStdString();
    EXPECT_TRUE(log.errors().contains("Failed to execute apple script: AppleScript is not available on this system."));
}

TEST(TavoHandler, OpensTextAsAnAddressOnlyWithAScheme) {
    auto engine = JSEngine::create({"tavo.open", {}, {}, false});
    ASSERT_TRUE(engine->setup(unservedModules()));
    QStringList opened;
    bool accepts = true;
    // The opener is shared by the whole process, and its replacement refers to this test's locals.
    // It must be restored before they go; the loop below uses only EXPECT checks, so a failing
    // case still reaches the restore.
    const auto saved = TavoHandler::urlOpener();
    TavoHandler::urlOpener() = [&](const QUrl& url) {
        // The fully encoded form makes a space visible as `%20`, which the default text form could
        // show as a plain space.
        opened.append(url.toString(QUrl::FullyEncoded));
        return accepts;
    };
    // An empty `opened` means the opener was not called at all, which tells a refused text from an
    // address the desktop turned down: both answer "false". In the second address the `#` is
    // expected as `%23`, so it stays in the query instead of starting a fragment.
    const struct {
        QString text;
        bool desktopAccepts;
        QString answer;
        QString opened;
    } cases[] = {
        {"https://a.b/c d", true, "true", "https://a.b/c%20d"},
        {"https://a.b/c?q=x y#frag", true, "true", "https://a.b/c?q=x%20y%23frag"},
        {"mailto:x@y", true, "true", "mailto:x@y"},
        {"mailto:x@y", false, "false", "mailto:x@y"},
        {"not a url", true, "false", ""},
        {"", true, "false", ""},
    };
    for (const auto& c : cases) {
        opened.clear();
        accepts = c.desktopAccepts;
        EXPECT_EQ(eval(*engine, "tavo._openURL('" + c.text + "')"), c.answer) << c.text.toStdString();
        EXPECT_EQ(opened.join(' '), c.opened) << c.text.toStdString();
    }
    TavoHandler::urlOpener() = saved;
}

TEST(TavoHandler, CommandsRunInThePluginFolderInCallOrder) {
    // The first command sleeps and the second could finish at once, so answers in call order show
    // that commands wait for each other. A timeout of -3 must still let its command run.
    TempPlugin plugin(QStringLiteral(
        "var answers = [];\n"
        "tavo._runCommand('sleep 0.2; pwd', 5, function (error, out) { answers.push([error, out.trim()]); });\n"
        "tavo._runCommand('echo second', -3, function (error, out) { answers.push([error, out.trim()]); });\n"
        "tavo._runCommand('exit 0', 5, function (error, out) { answers.push([error, out]); });\n"));
    auto engine = runPlugin(unservedModules(), "tavo.command", plugin.folder());
    ASSERT_TRUE(engine);
    ASSERT_TRUE(waitFor([&] { return eval(*engine, "answers.length") == "3"; }));
    // Checked apart from the JSON below, where an undefined array element would also be written as
    // null.
    EXPECT_EQ(eval(*engine, "answers[0][0] === null"), "true");
    // `pwd` may print the resolved folder, so the expected path is made canonical in case the
    // temporary folder is reached through a link.
    EXPECT_EQ(
        eval(*engine, "JSON.stringify(answers)").toStdString(),
        ("[[null,\"" + QDir(plugin.folder()).canonicalPath() + "\"],[null,\"second\"],[null,\"\"]]").toStdString());
    stopPlugin("tavo.command");
}

// What a command wrote to standard error reaches its callback but not the log, which
// tells only its size; the runner's own texts are logged as they are.
TEST(TavoHandler, CommandErrorsKeepTheChildsTextOutOfTheLog) {
    // The 18 bytes are the 17 characters of the text plus the newline `echo` adds. The second case
    // runs past its 0.2 seconds, so its error is the runner's own text and appears alike in the
    // callback and the log.
    const struct {
        const char* command;
        double timeout;
        QString callbackError;
        QString logged;
    } cases[] = {
        {"echo PRIVATE-TOKEN-123 >&2", 5, "PRIVATE-TOKEN-123\n",
         "The command wrote only to standard error (18 bytes)."},
        {"sleep 5", 0.2, "Task timeout. ", "Task timeout. "},
    };
    for (const auto& c : cases) {
        LogCapture log;
        TempPlugin plugin(
            QStringLiteral("var answer; tavo._runCommand('%1', %2, function (error) { answer = error; });\n")
                .arg(c.command)
                .arg(c.timeout));
        auto engine = runPlugin(unservedModules(), "tavo.command-error", plugin.folder());
        ASSERT_TRUE(engine);
        // `answer` is undefined until the callback runs, so its type turning to string marks the
        // end of the command.
        ASSERT_TRUE(waitFor([&] { return eval(*engine, "typeof answer") == "string"; })) << c.command;
        EXPECT_EQ(eval(*engine, "answer"), c.callbackError) << c.command;
        EXPECT_EQ(log.pluginLines("tavo.command-error", c.logged).size(), 1u) << c.command;
        // Searches the whole capture, not just this plugin's lines.
        EXPECT_FALSE(log.contains("PRIVATE-TOKEN")) << c.command;
        stopPlugin("tavo.command-error");
    }
}

TEST(TavoHandler, FeedsAnswerWithTheChannelAsJsonOrTheError) {
    // The plugin reads feeds through the service its modules are handed: here one reading fixture files.
    const auto feeds = std::make_shared<FeedService>(fixtureFeeds());
    ModuleServices services;
    // The closure shares ownership of the service, so the reference it returns stays valid as long
    // as a module can call it.
    services.feeds = [feeds]() -> FeedService& { return *feeds; };
    const ModuleTable modules = modulesWith(std::move(services));
    // `keep` stores the full argument list, so a call with one argument can be told from one with
    // two. The third address lacks its closing bracket and is refused as invalid; the last call
    // passes no callback and must do no harm, which is why three answers are awaited for four
    // calls.
    TempPlugin plugin(QStringLiteral(
        "var answers = {};\n"
        "function keep(name) { return function () { answers[name] = Array.prototype.slice.call(arguments); }; }\n"
        "tavo._parseFeed('https://feeds.test/news.rss', '', keep('rss'));\n"
        "tavo._parseFeed('https://feeds.test/atom.xml', '', keep('atom'));\n"
        "tavo._parseFeed('http://[::1', '', keep('invalid'));\n"
        "tavo._parseFeed('https://feeds.test/news.rss', '');\n"));
    LogCapture log;
    auto engine = runPlugin(modules, "tavo.feed", plugin.folder());
    ASSERT_TRUE(engine);
    ASSERT_TRUE(waitFor([&] { return eval(*engine, "Object.keys(answers).length") == "3"; }));
    EXPECT_EQ(eval(*engine, "JSON.stringify(answers.invalid)"), R"(["Invalid url."])");
    EXPECT_EQ(eval(*engine, "JSON.stringify(answers.atom)"), R"(["Not a RSS Feed."])");
    // Success passes null first and the channel second; the failures above pass the error alone.
    EXPECT_EQ(eval(*engine, "answers.rss.length + ' ' + (answers.rss[0] === null)"), "2 true");
    EXPECT_EQ(eval(*engine, "var c = JSON.parse(answers.rss[1]); c.title + ' / ' + c.items[0].guid"),
              "Harbour News / tides-2024-06-03");
    EXPECT_EQ(log.pluginLines("tavo.feed", "Error: Not a RSS Feed.").size(), 1u);
    stopPlugin("tavo.feed");
}
