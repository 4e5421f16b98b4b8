/*
 * Runs real shell, Python and executable scripts through the runner and checks their results,
 * errors, logs and the processes they leave. Most tests build a run, which starts nothing until it
 * is subscribed to, and wait for it with RunResult in a temporary folder of their own. The
 * interpreter table is loaded once for the fixture's tests, before the first of them. Processes
 * are tracked per plugin identifier in a shared registry, so tests that count them use an
 * identifier of their own. Scripts report the numbers of their background processes through files,
 * which the tests read to see whether those processes have ended.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/ChildProcesses.h"
#include "Platform/ChildRun.h"
#include "Platform/ProcessSessions.h"
#include "Service/ScriptProcess.h"
#include "Service/ScriptRunner.h"
#include "support/LogCapture.h"
#include "support/PluginFolders.h"
#include "support/RunResult.h"

namespace {

using Text = std::optional<QString>;
using TaskResult = RunResult<Text>;

class ScriptRunnerTest : public ::testing::Test {
  protected:
    // Python runs need the interpreter table, and the last test relies on it having been loaded
    // already.
    static void SetUpTestSuite() {
        loadBins().subscribe([](const rx::Unit&) {});
    }

    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A script file in the test's folder, executable.
    QString script(const QString& name, const QByteArray& text) const {
        const QString path = dir_.path() + '/' + name;
        writeFile(path, text);
        // The written file gets the owner's execute bit, without which it could not be started
        // directly as a program.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    // The time-out is in seconds; the default of zero does not end a run at once.
    TaskResult bash(const QString& command, double timeout = 0) const {
        return TaskResult::awaited(ScriptRunner::shell({command}, dir_.path(), "com.example.test", timeout));
    }

    QTemporaryDir dir_;
};

TEST_F(ScriptRunnerTest, StandardOutputIsTheResultAndStandardErrorAloneTheFailure) {
    struct Case {
        const char* command;
        Text output;                   // delivered text; nullopt: the run fails
        std::optional<QString> error;  // the script error's text
    };
    // The exit status does not decide: "partial" with status 3 succeeds, and so does a run that
    // writes nothing at all. Only error text with no output fails. The two bytes of the last case
    // are not valid UTF-8 and give an empty text, not a failure.
    const std::vector<Case> cases{
        {"printf '{}'", QString("{}"), {}},
        {"echo out; echo err >&2", QString("out\n"), {}},
        {"echo 'broken input' >&2; exit 1", std::nullopt, QString("broken input\n")},
        {"true", QString(""), {}},
        {"printf 'partial'; exit 3", QString("partial"), {}},
        {"printf '\\xff\\xfe'", QString(""), {}},
    };
    for (const Case& c : cases) {
        const TaskResult result = bash(c.command);
        // The delivered text is itself optional, so the value is nested: the outer level says
        // whether anything was delivered, the inner one holds the text.
        EXPECT_EQ(result.value, c.output ? std::optional<Text>(c.output) : std::nullopt) << c.command;
        EXPECT_EQ(result.completed, c.output.has_value()) << c.command;
        if (c.error) {
            ASSERT_TRUE(result.error) << c.command;
            EXPECT_EQ(*result.error, VxError::script(*c.error)) << c.command;
        } else {
            EXPECT_FALSE(result.error) << c.command;
        }
    }
}

TEST_F(ScriptRunnerTest, StandardErrorAndOutputStayOutOfTheLog) {
    LogCapture log;
    // The first run succeeds and the second fails, so both paths are checked for leaking the text.
    bash("echo secret-out; echo secret-err >&2");
    bash("echo secret-err >&2");
    EXPECT_FALSE(log.contains("secret"));
    // Shows that the runs did log something, without which the check above would pass on an empty
    // log.
    EXPECT_FALSE(log.pluginLines("com.example.test", "Cost: ").empty());
}

// Only the text a child wrote is kept out of logs by its size; the runner's own errors are not its.
TEST(ScriptRunner, ChildStandardErrorSizeCountsOnlyTheChildsTextInBytes) {
    // Bytes, not characters: "broken input" and its newline make 13, while the four letters of the
    // accented word make 5 because the last takes two bytes in UTF-8. The runner's own texts are
    // the same kind of error as a child's, so they have to be told apart by their content.
    const struct {
        VxError error;
        std::optional<qsizetype> size;
    } cases[] = {
        {VxError::script("broken input\n"), 13},
        {VxError::script("caf\u00e9"), 5},
        {VxError::script(ScriptRunner::kTaskTimeout), std::nullopt},
        {VxError::script(ScriptRunner::kOutputTooLarge), std::nullopt},
        {VxError::app("Can't start /bin/missing: no such file"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptRunner::childStandardErrorSize(c.error), c.size) << c.error.message().toStdString();
    }
}

TEST_F(ScriptRunnerTest, ChildSeesOnlyTheLocale) {
    // env prints the environment it was given, and the comparison is exact, so one inherited
    // variable would fail the test.
    const TaskResult result = TaskResult::awaited(ScriptRunner::launchTask("/usr/bin/env", {}, dir_.path(), {}));
    ASSERT_TRUE(result.value);
    EXPECT_EQ(**result.value, "LC_ALL=" + ScriptRunner::childLocale() + "\n");
}

TEST_F(ScriptRunnerTest, ChildRunsInThePluginFolderOrTheApplicationsWhenThatIsMissing) {
    EXPECT_EQ(bash("pwd").value, Text(dir_.path() + "\n"));

    LogCapture log;
    // A missing folder is logged but does not fail the run, which then uses the current folder of
    // this process.
    const TaskResult result =
        TaskResult::awaited(ScriptRunner::shell({"pwd"}, dir_.path() + "/missing", "com.example.test", 0));
    EXPECT_EQ(result.value, Text(QDir::currentPath() + "\n"));
    EXPECT_TRUE(log.errors().contains("cwd is not exists."));
}

TEST_F(ScriptRunnerTest, TimeOutKillsTheScriptAndWhatItStarted) {
    const QString pidFile = dir_.path() + "/child.pid";
    QElapsedTimer clock;
    clock.start();
    // The shell and its background sleeper would each last 60 seconds, so ending within 30 shows
    // that they were stopped. The number of the sleeper is written first, as nothing after the
    // time-out would run.
    const TaskResult result = bash("sleep 60 & echo $! > " + pidFile + "; sleep 60", 0.5);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(result.error, VxError::script(ScriptRunner::kTaskTimeout));
    EXPECT_FALSE(result.value);

    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t child = file.readAll().trimmed().toInt();
    ASSERT_GT(child, 0);
    // Polled, since the end of a killed process may take a moment to show.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessSessions::hasEnded(child); }, 5000));
}

TEST_F(ScriptRunnerTest, MegabytesOnEitherStreamDoNotStallTheRun) {
    const QString python = bins().value("python");
    ASSERT_FALSE(python.isEmpty());
    // Far more than a pipe holds goes to standard error both before and after the output. A runner
    // that read one stream to its end before the other would leave the child blocked on a full
    // pipe.
    const QString writer = script("writer.py",
                                  "import sys\n"
                                  "sys.stderr.write('e' * 6000000)\n"
                                  "sys.stdout.write('o' * 3000000)\n"
                                  "sys.stderr.write('e' * 6000000)\n");
    const TaskResult result = TaskResult::awaited(ScriptRunner::python({writer}, dir_.path(), "com.example.test"));
    ASSERT_TRUE(result.value);
    EXPECT_EQ((*result.value)->size(), 3000000);
}

TEST_F(ScriptRunnerTest, OutputPastTheCapEndsTheChildsGroupAndFailsTheRun) {
    const QString pidFile = dir_.path() + "/helper.pid";
    // The shell ignores SIGTERM and its children inherit that, so a polite request to end would
    // leave the helper running. The relative file name works because the shell runs in the test's
    // folder.
    const char* helper = "trap '' TERM; sleep 60 & echo $! > helper.pid; ";
    // The third command writes 10,000,000 bytes to each stream and has to fail on the 20,000,000
    // together, whereas the 15,000,000 of the test above pass.
    for (const char* flood : {"yes", "yes >&2", "head -c 10000000 /dev/zero; head -c 10000000 /dev/zero >&2"}) {
        LogCapture log;
        // The closing sleep keeps the shell alive after a finite flood, so it is the cap that ends
        // the run.
        const TaskResult result = bash(QString(helper) + flood + "; sleep 60");
        EXPECT_EQ(result.error, VxError::script(ScriptRunner::kOutputTooLarge)) << flood;
        EXPECT_FALSE(log.pluginLines("com.example.test", ScriptRunner::kOutputTooLarge).empty()) << flood;

        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << flood;
        const pid_t child = file.readAll().trimmed().toInt();
        ASSERT_GT(child, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessSessions::hasEnded(child); }, 5000)) << flood;
    }
}

// Whatever a child leaves running in the background stays its plugin's: ending
// the plugin ends it, however it was started, and a plugin with too many
// processes running starts no more.
TEST_F(ScriptRunnerTest, WhatAChildLeftRunningEndsWithItsPlugin) {
    const QString plugin = "com.example.leaver";
    struct Case {
        const char* kind;
        const char* command;  // leaves one sleeper behind and writes its number to left.pid
    };
    // Each command gets away from a simpler way of ending it: job control and setpgrp leave the
    // shell's process group, the grandchild loses its parent, and the last one ignores SIGTERM.
    const Case cases[] = {
        {"background job", "sleep 60 & echo $! > left.pid"},
        {"job control", "set -m; sleep 60 & echo $! > left.pid"},
        {"process group of its own", "perl -e 'setpgrp(0, 0); sleep 60' & echo $! > left.pid"},
        {"orphaned grandchild", "(sleep 60 & echo $! > left.pid) &"},
        {"ignores SIGTERM", "(trap '' TERM; exec sleep 60) & echo $! > left.pid"},
    };
    QList<pid_t> left;
    for (const Case& c : cases) {
        // Without this, the wait below could be met by the number of the previous case.
        QFile::remove(dir_.path() + "/left.pid");
        const TaskResult result = TaskResult::awaited(ScriptRunner::shell({c.command}, dir_.path(), plugin, 0));
        // The sleeper still holds the output streams it inherited, so a run that waited for them
        // to close would take the full 60 seconds.
        EXPECT_TRUE(result.completed) << c.kind;
        QFile file(dir_.path() + "/left.pid");
        // The grandchild may write its number after the run has ended, hence the wait for a file
        // that is not empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return file.size() > 0; }, 5000)) << c.kind;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.kind;
        const pid_t child = file.readAll().trimmed().toInt();
        ASSERT_GT(child, 0) << c.kind;
        // Alive at this point, so its later end can be put down to ending the plugin.
        EXPECT_FALSE(ProcessSessions::hasEnded(child)) << c.kind;
        left.append(child);
    }
    // (A subshell that wrote a number may take a moment to end.)
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ChildProcesses::shared().liveProcesses(plugin) == int(std::size(cases)); }, 5000));
    ChildProcesses::shared().end(plugin);
    for (qsizetype i = 0; i < left.size(); ++i) {
        // The numbers were appended in the order of the cases, so the index finds the matching
        // name.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessSessions::hasEnded(left[i]); }, 5000)) << cases[i].kind;
    }
    EXPECT_TRUE(ChildProcesses::shared().sessions(plugin).isEmpty());

    // A run that leaves nothing behind is forgotten once it ends.
    EXPECT_TRUE(bash("true").completed);
    EXPECT_TRUE(ChildProcesses::shared().sessions("com.example.test").isEmpty());
}

TEST_F(ScriptRunnerTest, APluginWithTooManyProcessesStartsNoMore) {
    const QString plugin = "com.example.spawner";
    // A child that waits on what it started: with it, the plugin has as many processes as it may.
    const QString spawn =
        QString("for i in $(seq %1); do sleep 60 & done; wait").arg(ChildProcesses::kMaxLiveProcesses - 1);
    // Started without waiting for it, because the shell stays until its sleepers end. Its outcome
    // is ignored: the test ends it through the plugin further down.
    ChildRun::start({.program = "/bin/bash", .arguments = {"-c", spawn}, .identifier = plugin}, [](ChildOutcome) {});
    // The limit must have been reached before the next run is tried, or that run would be let
    // through.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ChildProcesses::shared().liveProcesses(plugin) == ChildProcesses::kMaxLiveProcesses; }, 10000));
    LogCapture log;
    const TaskResult refused = TaskResult::awaited(ScriptRunner::shell({"echo '{}'"}, dir_.path(), plugin, 0));
    ASSERT_TRUE(refused.error);
    EXPECT_TRUE(refused.error->message().contains("Too many child processes"))
        << refused.error->message().toStdString();
    EXPECT_FALSE(log.pluginLines(plugin, "Too many child processes").empty());
    // Other plugins are not held back.
    EXPECT_TRUE(bash("echo '{}'").value);

    ChildProcesses::shared().end(plugin);
    // Checked without polling: the count has to be zero as soon as the call returns, so the plugin
    // can start processes again at once.
    EXPECT_EQ(ChildProcesses::shared().liveProcesses(plugin), 0);
    EXPECT_TRUE(TaskResult::awaited(ScriptRunner::shell({"echo '{}'"}, dir_.path(), plugin, 0)).value);
}

TEST_F(ScriptRunnerTest, RefusedRunsStartNoProcess) {
    const std::optional<QString> cwd = dir_.path();
    struct Case {
        const char* name;
        ScriptRunner::Run run;
        QString error;
    };
    // Building these runs is harmless, as each is refused only when awaited. The refusals are app
    // errors, which keeps them apart from the script errors that carry a child's text.
    const std::vector<Case> cases{
        {"shell", ScriptRunner::shell({}, cwd, {}, 0), "args is empty?"},
        {"python", ScriptRunner::python({}, cwd, {}), "args is empty?"},
        {"bin", ScriptRunner::bin({}, cwd, {}), "args is empty?"},
        {"bin without folder", ScriptRunner::bin({"tool"}, std::nullopt, {}), "No plugin folder to run tool in."},
        {"osascript", ScriptRunner::runWithInterpreter(Interpreter::osascript, {"a.scpt"}, cwd, {}),
         "AppleScript is not available on Linux."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskResult::awaited(c.run).error, VxError::app(c.error)) << c.name;
    }

    // The file exists but lacks the execute bit, so the failure comes from starting it and not
    // from the checks above.
    writeFile(dir_.path() + "/not-executable", "#!/bin/sh\n");
    const TaskResult notExecutable = TaskResult::awaited(ScriptRunner::bin({"not-executable"}, cwd, {}));
    ASSERT_TRUE(notExecutable.error);
    EXPECT_EQ(notExecutable.error->kind(), VxError::Kind::app);
    EXPECT_TRUE(notExecutable.error->message().startsWith("Can't start "));
}

TEST_F(ScriptRunnerTest, PluginRunsPutTheScriptFirstDropEmptyArgumentsAndDecodeTheOutput) {
    script("args.py", "import sys, json\nprint(json.dumps({'context': '|'.join(sys.argv)}))");
    // Prints the number of its arguments, so an argument passed by mistake would change the 0
    // expected below.
    script("args", "#!/bin/sh\necho \"{\\\"context\\\": \\\"$#\\\"}\"");
    struct Case {
        Interpreter interpreter;
        QString script;
        QString context;
    };
    // The arguments are "", "a", "" and "b"; dropping the empty ones leaves a and b. The shell
    // takes the first as $0 and the second as $1, giving "a|b", while Python has its script name
    // in front.
    const std::vector<Case> cases{
        // The shell's script is a command text; the arguments are its positional parameters.
        {Interpreter::shell, "printf '{\"context\": \"%s|%s\"}' \"$0\" \"$1\"", "a|b"},
        {Interpreter::python, "args.py", "args.py|a|b"},
        {Interpreter::bin, "args", "0"},  // a program gets no arguments
    };
    for (const Case& c : cases) {
        const auto result = RunResult<Output>::awaited(
            ScriptRunner::runScript(c.interpreter, c.script, dir_.path(), {"", "a", "", "b"}, "id", false));
        ASSERT_TRUE(result.value) << caseName(c.interpreter).toStdString();
        EXPECT_EQ(result.value->context, c.context) << caseName(c.interpreter).toStdString();
    }

    // The command itself succeeds; it is the decoding of its text that fails, and as an app error.
    const auto notJSON = RunResult<Output>::awaited(
        ScriptRunner::runScript(Interpreter::shell, "echo plain", dir_.path(), {}, "id", false));
    EXPECT_EQ(notJSON.error, VxError::app("Failed to decode script json result."));
}

// As for JavaScript, a plugin's entry script must lie inside its folder.
TEST_F(ScriptRunnerTest, EntryScriptsOutsideThePluginFolderAreRefused) {
    QTemporaryDir outside;
    // The outside script would create this file if it ever ran, which the last line of the test
    // looks for.
    const QString ran = outside.path() + "/ran";
    writeFile(outside.path() + "/evil", QString("#!/bin/sh\ntouch %1\necho '{}'\n").arg(ran).toUtf8());
    QFile::setPermissions(outside.path() + "/evil", QFile::permissions(outside.path() + "/evil") | QFile::ExeOwner);
    // One level below the test's folder, so that the paths with ".." have somewhere to climb to.
    const QString plugin = dir_.path() + "/plugin";
    ASSERT_TRUE(QDir().mkpath(plugin));
    QFile::link(outside.path() + "/evil", plugin + "/link-out");
    script("plugin/inside", "#!/bin/sh\necho '{}'\n");
    struct Case {
        const char* what;
        Interpreter interpreter;
        QString script;
        bool refused;
    };
    // Links and ".." have to be resolved before the comparison with the plugin folder.
    // "../plugin/../../evil" passes through the folder by name but ends two levels above it, and
    // an absolute path is fine as long as it lies inside.
    const Case cases[] = {
        {"shell, absolute path elsewhere", Interpreter::shell, outside.path() + "/evil", true},
        {"shell, link out", Interpreter::shell, "link-out", true},
        {"shell, up and out", Interpreter::shell, "../../" + QFileInfo(outside.path()).fileName() + "/evil", true},
        {"bin, link out", Interpreter::bin, "link-out", true},
        {"bin, up and out", Interpreter::bin, "../plugin/../../evil", true},
        {"python, absolute path elsewhere", Interpreter::python, outside.path() + "/evil", true},
        {"shell, inside", Interpreter::shell, "inside", false},
        {"shell, absolute path inside", Interpreter::shell, plugin + "/inside", false},
        {"bin, inside", Interpreter::bin, "inside", false},
    };
    for (const Case& c : cases) {
        const auto result =
            RunResult<Output>::awaited(ScriptRunner::runScript(c.interpreter, c.script, plugin, {}, "id", false));
        if (c.refused) {
            EXPECT_EQ(result.error, VxError::app("Invalid file path or outside sandbox.")) << c.what;
        } else {
            EXPECT_TRUE(result.value) << c.what;
        }
    }
    EXPECT_FALSE(QFile::exists(ran));
}

TEST_F(ScriptRunnerTest, RunnersAreColdAndRunAgainOnEachSubscription) {
    const QString counter = dir_.path() + "/count";
    // Appends one line each time it runs, so two lines mean exactly two runs: none while building,
    // one for each wait.
    const ScriptRunner::Run run = ScriptRunner::shell({"echo x >> " + counter}, dir_.path(), {}, 0);
    EXPECT_FALSE(QFile::exists(counter));
    TaskResult::awaited(run);
    TaskResult::awaited(run);
    QFile file(counter);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "x\nx\n");
}

TEST_F(ScriptRunnerTest, InterpretersAreLookedUpOnce) {
    EXPECT_FALSE(bins().value("python").isEmpty());
    // The interpreter that is not available on this platform has no entry at all, rather than an
    // empty one.
    EXPECT_FALSE(bins().contains("osascript"));
    const QHash<QString, QString> before = bins();
    LogCapture log;
    // Loading a second time completes without an error; it is only logged, and the copy taken
    // above shows that the table stays as it was.
    RunResult<rx::Unit> again = RunResult<rx::Unit>::of(loadBins());
    EXPECT_TRUE(again.completed);
    EXPECT_TRUE(log.errors().contains("Don't load bins twice."));
    EXPECT_EQ(bins(), before);
}

}  // namespace
