#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "Service/PluginConsoleData.h"

namespace {

PluginLog line(const QString& text, LogLevel level = LogLevel::info) { return {"clock", text + "\n", level}; }

void fill(PluginConsoleData& store, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) store.add(line("old"));
}

QString lastMessage(const PluginConsoleData& store) { return store.snapshot().entries.back().msg; }

TEST(PluginConsoleData, TrimsToTheNewestEntriesWhileAutoClearIsOnAndStopsAtTheCeiling) {
    PluginConsoleData store;
    fill(store, PluginConsoleData::kKeptEntries);
    struct Step {
        const char* what;
        bool autoClear;
        int additions;
        qsizetype expectedCount;
        bool drops;
    };
    const Step steps[] = {
        {"50000 grows to 50001", true, 1, 50001, false},
        {"the next addition cuts, then appends", true, 1, 50001, true},
        {"autoClear off passes 50001", false, 10, 50011, false},
        {"back on cuts in one step", true, 1, 50001, true},
        {"off again grows up to the ceiling", false, 200000 - 50001, 200000, false},
        {"the ceiling drops the oldest at once", false, 1, 200000 - PluginConsoleData::kCeilingDrop + 1, true},
    };
    int serial = 0;
    for (const Step& step : steps) {
        store.autoClear = step.autoClear;
        const quint64 generation = store.revision.value().generation;
        for (int i = 0; i < step.additions; ++i) store.add(line(QString::number(++serial)));
        EXPECT_EQ(store.count(), step.expectedCount) << step.what;
        EXPECT_EQ(store.revision.value().count, step.expectedCount) << step.what;
        EXPECT_EQ(lastMessage(store), QString::number(serial) + "\n") << step.what;
        EXPECT_EQ(store.revision.value().generation != generation, step.drops) << step.what;
    }
    // Order is kept across trims: the entry before the newest is the one added before it.
    const std::vector<PluginLog> entries = store.snapshot().entries;
    EXPECT_EQ(entries[entries.size() - 2].msg, QString::number(serial - 1) + "\n");
}

TEST(PluginConsoleData, LongLinesStopAtTheByteCeilingEvenWhileShown) {
    // What the held entries take in memory: their allocations, not only their characters.
    const auto heldBytes = [](const std::vector<PluginLog>& entries) {
        qsizetype bytes = 0;
        for (const PluginLog& entry : entries) {
            bytes += (std::max(entry.identifier.size(), entry.identifier.capacity()) +
                      std::max(entry.msg.size(), entry.msg.capacity())) *
                     2;
        }
        return bytes;
    };
    // A line with room to spare, as a message built by appending has.
    const auto roomy = [](qsizetype length, qsizetype room) {
        QString text;
        text.reserve(room);
        text.fill('x', length);
        return text;
    };
    const struct {
        const char* what;
        QString filler;
    } cases[] = {
        // At the length cut: the byte ceiling comes long before the line ceiling.
        {"lines at the cut", QString(PluginConsoleData::kMaxLineLength - 10, 'x')},
        // Cut lines must not keep the allocation of what was cut away.
        {"100,000-character lines", QString(100'000, 'x')},
        {"1 MiB lines", QString(512 * 1024, 'x')},
        {"short lines with spare room", roomy(2000, 64'000)},
    };
    for (const auto& testCase : cases) {
        PluginConsoleData store;
        store.autoClear = false;
        const qsizetype kept = std::min(testCase.filler.size(), PluginConsoleData::kMaxLineLength);
        const int additions = int(PluginConsoleData::kCeilingBytes / (kept * 2)) * 3 / 2;
        bool dropped = false;
        for (int i = 0; i < additions; ++i) {
            const quint64 generation = store.revision.value().generation;
            PluginLog entry = line(testCase.filler);
            if (testCase.filler.capacity() > testCase.filler.size()) {
                entry.msg = testCase.filler;
                entry.msg.reserve(testCase.filler.capacity());
                entry.msg += "\n";
            }
            store.add(std::move(entry));
            const bool drop = store.revision.value().generation != generation;
            if (!drop && i % 64 != 0) continue;  // reading every entry at every addition is slow
            const std::vector<PluginLog> entries = store.snapshot().entries;
            ASSERT_LE(heldBytes(entries), PluginConsoleData::kCeilingBytes) << testCase.what << " " << i;
            EXPECT_TRUE(entries.back().msg.endsWith("\n")) << testCase.what;
            // Reaching the ceiling drops a slice at once, not one line per addition.
            if (drop) {
                dropped = true;
                EXPECT_LE(heldBytes(entries), PluginConsoleData::kBytesAfterDrop) << testCase.what << " " << i;
            }
        }
        EXPECT_TRUE(dropped) << testCase.what;
        store.clear();
        store.add(line(testCase.filler));
        EXPECT_EQ(store.count(), 1) << testCase.what;
    }
}

TEST(PluginConsoleData, ReadersGetOnlyNewEntriesUntilEntriesGo) {
    PluginConsoleData store;
    store.add(line("a"));
    const PluginConsoleRevision seen = store.revision.value();
    store.add(line("b"));
    PluginConsoleRead read = store.entries(seen);
    EXPECT_FALSE(read.fromStart);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].msg, "b\n");

    store.clear();
    store.add(line("c"));
    read = store.entries(read.revision);
    EXPECT_TRUE(read.fromStart) << "a Clear since the last read means reading from the start";
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].msg, "c\n");
    EXPECT_EQ(read.revision, store.revision.value());
}

TEST(PluginConsoleData, OverlongLinesAreCutAndKeepTheirLineFeed) {
    PluginConsoleData store;
    const qsizetype limit = PluginConsoleData::kMaxLineLength;
    store.add({"clock", QString(limit - 1, 'x') + "\n", LogLevel::info});
    EXPECT_EQ(lastMessage(store).size(), limit);
    store.add({"clock", QString(limit + 500, 'x'), LogLevel::info});
    EXPECT_EQ(lastMessage(store), QString(limit, 'x') + QStringLiteral("\u2026\n"));
    // An emoji across the cut goes whole rather than leaving half a surrogate pair.
    store.add({"clock", QString(limit - 1, 'x') + QStringLiteral("\U0001F600") + "tail", LogLevel::info});
    EXPECT_EQ(lastMessage(store), QString(limit - 1, 'x') + QStringLiteral("\u2026\n"));
}

TEST(PluginConsoleData, ClearRacingAdditionsNeverBringsClearedLinesBack) {
    PluginConsoleData store;
    std::atomic<bool> cleared{false};
    std::vector<std::thread> writers;
    for (int thread = 0; thread < 4; ++thread) {
        writers.emplace_back([&store, &cleared, thread] {
            for (int i = 0; i < 10000; ++i) {
                // Lines written after the Clear was seen are marked, so anything unmarked that
                // survives a later Clear would be a cleared line brought back.
                const bool after = cleared.load();
                store.add({"clock", QStringLiteral("%1 %2 %3\n").arg(after ? "new" : "old").arg(thread).arg(i),
                           LogLevel::info});
            }
        });
    }
    while (store.count() < 1000) std::this_thread::yield();
    cleared = true;
    store.clear();
    for (auto& writer : writers) writer.join();
    const PluginConsoleRead read = store.snapshot();
    // Only lines added after the Clear remain: at most one "old" line per writer can have
    // been between reading the flag and taking the lock.
    int old = 0;
    for (const PluginLog& entry : read.entries) old += entry.msg.startsWith("old") ? 1 : 0;
    EXPECT_LE(old, 4);
}

}  // namespace
