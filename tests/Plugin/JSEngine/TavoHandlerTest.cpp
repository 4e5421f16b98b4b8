/*
 * Drives the native `tavo` methods from script and compares what the script sees with fixed texts.
 * The first test evaluates expressions on a bare engine; the second runs a plugin from a folder
 * and waits until its callbacks have filled an array.
 */
#include <gtest/gtest.h>

#include "Plugin/JSEngine/ScriptTestSupport.h"

using namespace scripttest;

TEST(TavoHandler, FormatsBytesAndRefusesAppleScriptThroughTheCallback) {
    auto engine = JSEngine::create({"tavo.commands", {}, {}, false});
    ASSERT_TRUE(engine->setup());
    // Sizes are rounded to whole units, so 1536 gives 2 KB. The AppleScript callback has to run
    // before its call returns, because the same expression reads `answer` next.
    const std::pair<QString, QString> cases[] = {
        {"tavo._formatBytes(1536)", "2 KB"},
        {"tavo._formatBytes(1048576)", "1 MB"},
        {"tavo._formatBytes(-5)", "-5 B"},
        {"var answer; tavo._runAppleScript('beep', function (error) { answer = error; }); answer",
         "Failed to execute apple script: AppleScript is not available on this system."},
        {"tavo._openURL('')", "false"},
    };
    for (const auto& [expression, expected] : cases) EXPECT_EQ(eval(*engine, expression), expected) << expression.toStdString();
}

TEST(TavoHandler, CommandsRunInThePluginFolderInCallOrder) {
    // The first command sleeps, so commands run side by side would answer out of order. The second
    // must run despite its negative number.
    TempPlugin plugin(QStringLiteral(
        "var answers = [];\n"
        "tavo._runCommand('sleep 0.2; pwd', 5, function (error, out) { answers.push([error, out.trim()]); });\n"
        "tavo._runCommand('echo second', -3, function (error, out) { answers.push([error, out.trim()]); });\n"
        "tavo._runCommand('exit 0', 5, function (error, out) { answers.push([error, out]); });\n"));
    auto engine = runPlugin("tavo.command", plugin.folder());
    ASSERT_TRUE(engine);
    ASSERT_TRUE(waitFor([&] { return eval(*engine, "answers.length") == "3"; }));
    EXPECT_EQ(eval(*engine, "JSON.stringify(answers)").toStdString(),
              ("[[null,\"" + QDir(plugin.folder()).canonicalPath() + "\"],[null,\"second\"],[null,\"\"]]").toStdString());
    stopPlugin("tavo.command");
}
