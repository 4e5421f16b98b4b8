#include "Platform/ChildProcesses.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <future>

#include "Platform/ChildRun.h"
#include "Platform/ProcessSessions.h"
#include "support/LogCapture.h"

namespace {

TEST(ChildProcesses, PastTheBoundAreThoseThatStartedLast) {
    using Started = ChildProcesses::Started;
    const struct {
        const char* name;
        QList<Started> running;
        int bound;
        QList<pid_t> past;
    } cases[] = {
        {"within the bound", {{10, 1}, {11, 2}}, 2, {}},
        {"the latest starts go", {{10, 1}, {12, 3}, {11, 2}, {13, 4}}, 2, {13, 12}},
        // Numbers wrapped: a low number that started last goes before an older high one.
        {"by start, not by number", {{900, 5}, {3, 9}, {950, 7}}, 1, {3, 950}},
        {"starts within one tick, by number", {{20, 4}, {22, 4}, {21, 4}}, 1, {22, 21}},
        {"a bound of none", {{7, 1}}, 0, {7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChildProcesses::pastBound(c.running, c.bound), c.past) << c.name;
    }
}

// A child that starts far more processes in the background than the bound, in one burst:
// those past the bound are ended, the child itself and the first ones it started go on,
// and the plugin is told once.
TEST(ChildProcesses, ABurstPastTheBoundIsCutToIt) {
    const QString plugin = "com.example.burst";
    constexpr int kStarts = ChildProcesses::kMaxLiveProcesses * 2;
    QTemporaryDir folder;
    const QString started = folder.filePath("started");
    LogCapture log;
    std::promise<ChildOutcome> ended;
    const ChildRun::Handle child = ChildRun::start(
        {.program = "/bin/bash",
         .arguments = {"-c", QString("for i in $(seq %1); do sleep 600 & echo $! >>%2; done; echo done >>%2; wait")
                                 .arg(kStarts)
                                 .arg(started)},
         .identifier = plugin},
        [&](ChildOutcome outcome) { ended.set_value(std::move(outcome)); });
    QFile list(started);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!list.open(QIODevice::ReadOnly)) return false;  // not written yet
            const bool done = list.readAll().contains("done");
            list.close();
            return done;
        },
        20000));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QList<pid_t> sleepers;
    for (const QByteArray& line : list.readAll().split('\n')) {
        if (line.toInt() > 0) sleepers.append(pid_t(line.toInt()));
    }
    ASSERT_EQ(sleepers.size(), kStarts);

    // The child is one of the plugin's processes: it and the first sleepers fill the bound.
    const int kept = ChildProcesses::kMaxLiveProcesses - 1;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ChildProcesses::shared().liveProcesses(plugin) == ChildProcesses::kMaxLiveProcesses; }, 10000))
        << ChildProcesses::shared().liveProcesses(plugin);
    for (int i = 0; i < kStarts; ++i) {
        EXPECT_EQ(ProcessSessions::hasEnded(sleepers[i]), i >= kept) << "sleeper " << i;
    }
    EXPECT_EQ(log.pluginLines(plugin, "Too many child processes: the plugin had").size(), 1u);

    ChildRun::end(child);
    std::future<ChildOutcome> outcome = ended.get_future();
    ASSERT_EQ(outcome.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ChildProcesses::shared().liveProcesses(plugin) == 0; }, 10000));
}

}  // namespace
