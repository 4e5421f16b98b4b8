// What recording one usage event costs the thread that records it (mostly the main
// thread, the show/hide key's among them), with a full queue of 1,000 events in a
// file of a temporary folder, beside a baseline that writes and syncs that queue's
// file once, as each event did when the queue was written on the recording thread.
// Target: recording costs a small fraction of the baseline. Give the figures with
// the load average (`uptime`): the baseline is the disk's, and a loaded machine's
// disk is slower.
#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QTemporaryDir>
#include <chrono>

#include "Util/EventQueue.h"
#include "Util/PrivateFile.h"

namespace {

void fill(EventQueue& queue) {
    for (qsizetype i = 0; i < EventQueue::kDefaultCapacity; ++i)
        queue.append(QStringLiteral("miniWinShow"), {{QStringLiteral("from"), QStringLiteral("hotKey")}},
                     EventPersistence::normal);
    queue.waitUntilWritten(std::chrono::seconds(30));
}

void BM_RecordEvent(benchmark::State& state) {
    QTemporaryDir folder;
    EventQueue queue(folder.filePath(QStringLiteral("events.json")));
    fill(queue);
    for (auto _ : state) queue.append(QStringLiteral("toggleWithHotKey"), {}, EventPersistence::normal);
}
BENCHMARK(BM_RecordEvent)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_BaselineSyncedWrite(benchmark::State& state) {
    QTemporaryDir folder;
    EventQueue queue(folder.filePath(QStringLiteral("events.json")));
    fill(queue);
    const QByteArray content = QJsonDocument(queue.pending()).toJson(QJsonDocument::Compact);
    const QString path = folder.filePath(QStringLiteral("baseline.json"));
    for (auto _ : state) benchmark::DoNotOptimize(writePrivateFile(path, content));
}
BENCHMARK(BM_BaselineSyncedWrite)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
