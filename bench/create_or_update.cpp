// createOrUpdate over 200 plugin folders, as a reload of all plugins runs it:
// once into an empty table (first launch) and once over stored rows.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "DataModel/MainDB.h"
#include "DataModel/WPlugin.h"
#include "support/BenchPluginFolders.h"
#include "support/TempDatabase.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kPluginCount = 200;

QStringList makeFolders(const QString& parent) { return makeBenchPluginFolders(parent, kPluginCount); }

// A reload writes all rows in one transaction, so the disk is synced once, not once per plugin.
void reloadAll(const QStringList& folders) {
    MainDB::shared().run([&](SQLite::Database&) {
        for (const QString& folder : folders) benchmark::DoNotOptimize(WPlugin::createOrUpdate(folder));
    });
}

void BM_CreateOrUpdateFirstLaunch(benchmark::State& state) {
    QTemporaryDir plugins;
    const QStringList folders = makeFolders(plugins.path());
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<TempDatabase>();
        state.ResumeTiming();
        reloadAll(folders);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_CreateOrUpdateStoredRows(benchmark::State& state) {
    QTemporaryDir plugins;
    const QStringList folders = makeFolders(plugins.path());
    TempDatabase db;
    reloadAll(folders);
    for (auto _ : state) reloadAll(folders);
}

BENCHMARK(BM_CreateOrUpdateFirstLaunch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateOrUpdateStoredRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
