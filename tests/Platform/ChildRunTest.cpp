/*
 * Starts real shell children and checks what their single outcome says: how the run ended, the
 * exit code and the output that was read. The outcome reaches each test through a promise set in
 * the callback, and the test blocks on its future. Ending a child is checked through a background
 * sleep whose process number the script writes to a file. The last test also records Qt's
 * messages, to show that output sent elsewhere is not read.
 */
#include "Platform/ChildRun.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <mutex>

#include "Platform/ProcessSessions.h"

namespace {

// Ending a child ends what it started too, unless the child handed a program
// off to the user: then only the child itself goes.
TEST(ChildRun, EndingAChildEndsItsSessionExceptWhatAHandOffStarted) {
    for (const bool handOff : {false, true}) {
        QTemporaryDir folder;
        const QString pidFile = folder.filePath("pid");
        std::promise<ChildOutcome> ended;
        const ChildRun::Handle child =
            ChildRun::start({.program = "/bin/sh",
                             .arguments = {"-c", "sleep 60 & echo $! >" + pidFile + "; wait"},
                             .handOff = handOff},
                            [&](ChildOutcome outcome) { ended.set_value(std::move(outcome)); });
        QFile written(pidFile);
        // The shell creates the file before echo writes to it, so the test waits for content and
        // not just for the file to exist.
        ASSERT_TRUE(QTest::qWaitFor([&] { return written.size() > 0; }, 5000)) << handOff;
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const pid_t grandchild = written.readAll().trimmed().toInt();
        // Text that is no number reads as 0, and a kill of process 0 below would hit the test's
        // own process group.
        ASSERT_GT(grandchild, 0);

        ChildRun::end(child);
        // Waiting on the future runs no event loop in this thread, so the callback has to arrive
        // from another one. An outcome that came before this line is kept by the promise.
        std::future<ChildOutcome> outcome = ended.get_future();
        ASSERT_EQ(outcome.wait_for(std::chrono::seconds(5)), std::future_status::ready) << handOff;
        EXPECT_EQ(outcome.get().end, ChildOutcome::End::ended) << handOff;
        // A handed-off program outlives its child, so the test has to kill the sleep itself or it
        // would linger for up to a minute.
        if (handOff) {
            EXPECT_FALSE(ProcessSessions::hasEnded(grandchild));
            ::kill(grandchild, SIGKILL);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessSessions::hasEnded(grandchild); }, 5000));
        }
    }
}

TEST(ChildRun, TheOutcomeTellsTheExitCodeAndTheOutputWithinTheLaunchsCap) {
    // With a limit of 16 bytes, 17 zero bytes are one too many. That script then sleeps for 60
    // seconds while the test waits only 10, so going over the limit must itself finish the run;
    // the outcome then holds no output and exit code 0. The second case shows that standard error
    // is not mixed into the output.
    const struct {
        const char* script;
        qint64 outputLimit;
        ChildOutcome::End end;
        int exitCode;
        QByteArray output;
    } cases[] = {
        {"printf out; exit 3", 16, ChildOutcome::End::exited, 3, "out"},
        {"printf out; printf err >&2", 16, ChildOutcome::End::exited, 0, "out"},
        {"head -c 17 /dev/zero; sleep 60", 16, ChildOutcome::End::outputOverLimit, 0, ""},
    };
    for (const auto& c : cases) {
        std::promise<ChildOutcome> ended;
        ChildRun::start({.program = "/bin/sh", .arguments = {"-c", c.script}, .outputLimit = c.outputLimit},
                        [&](ChildOutcome outcome) { ended.set_value(std::move(outcome)); });
        std::future<ChildOutcome> finished = ended.get_future();
        ASSERT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.script;
        const ChildOutcome outcome = finished.get();
        EXPECT_EQ(outcome.end, c.end) << c.script;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.script;
        EXPECT_EQ(outcome.standardOutput, c.output) << c.script;
    }
}

// Qt's warnings, from any thread, for as long as it lives.
class QtWarnings {
  public:
    // The record is shared by all instances, so the texts of an earlier case are dropped before
    // the handler goes in.
    QtWarnings() {
        std::lock_guard lock(mutex());
        recorded().clear();
        previous_ = qInstallMessageHandler(&QtWarnings::record);
    }
    // Puts back the handler that was found at the start, so instances may nest but must go in
    // reverse order.
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    static QStringList texts() {
        std::lock_guard lock(mutex());
        return recorded();
    }

  private:
    // Qt takes a plain function as its handler, hence the static state, and calls it in whichever
    // thread logs, hence the lock. The message type is ignored: a debug line is recorded just like
    // a warning.
    static void record(QtMsgType, const QMessageLogContext&, const QString& text) {
        std::lock_guard lock(mutex());
        recorded().append(text);
    }
    static std::mutex& mutex() {
        static std::mutex shared;
        return shared;
    }
    static QStringList& recorded() {
        static QStringList texts;
        return texts;
    }
    QtMessageHandler previous_;
};

// A child whose output is not read must not have its output read: each such
// attempt is a Qt warning on standard error, one per hand-off to the desktop.
TEST(ChildRun, OutputThatGoesElsewhereIsNeverRead) {
    const struct {
        const char* name;
        ChildLaunch launch;
        QByteArray errors;  // what is read of standard error
    } cases[] = {
        {"hand-off",
         {.program = "/bin/sh", .arguments = {"-c", "echo out; echo err >&2; exit 3"}, .handOff = true},
         ""},
        {"output discarded",
         {.program = "/bin/sh", .arguments = {"-c", "echo out; echo err >&2"}, .discardOutput = true},
         "err\n"},
        {"output discarded, errors forwarded",
         {.program = "/bin/sh", .arguments = {"-c", "echo out; exit 0"}, .discardOutput = true, .forwardErrors = true},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be in place before the start, or a message logged while the child is launched would
        // be missed.
        QtWarnings warnings;
        std::promise<ChildOutcome> ended;
        ChildRun::start(c.launch, [&](ChildOutcome outcome) { ended.set_value(std::move(outcome)); });
        std::future<ChildOutcome> finished = ended.get_future();
        ASSERT_EQ(finished.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const ChildOutcome outcome = finished.get();
        EXPECT_EQ(outcome.end, ChildOutcome::End::exited);
        EXPECT_TRUE(outcome.standardOutput.isEmpty());
        EXPECT_EQ(outcome.standardError, c.errors);
        EXPECT_TRUE(QtWarnings::texts().isEmpty()) << QtWarnings::texts().join('\n').toStdString();
    }
}

}  // namespace
