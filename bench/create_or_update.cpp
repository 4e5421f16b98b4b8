// createOrUpdate over 200 plugin folders, as a reload of all plugins runs it:
// once into an empty table (first launch) and once over stored rows.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "DataModel/MainDB.h"
#include "DataModel/WPlugin.h"
#include "support/PluginFolders.h"
#include "support/TempDatabase.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kPluginCount = 200;

QStringList makeFolders(const QString& parent) {
    QStringList folders;
    for (int i = 0; i < kPluginCount; ++i) {
        const std::string identifier = "com.example.plugin" + std::to_string(i);
        const nlohmann::json manifest{
            {"name", "Plugin " + std::to_string(i)},
            {"version", "1.0." + std::to_string(i)},
            {"identifier", identifier},
            {"description", "A plugin made for the benchmark."},
            {"configURL", "https://example.com/" + identifier + "/config.json"},
            {"displayOn", {"menubar", "mini", "popover"}},
            {"queryKeywords", {"bench", "plugin"}},
            {"preferences",
             {{{"title", "City"}, {"type", "text"}, {"key", "city"}, {"value", "Bern"}},
              {{"title", "Unit"},
               {"type", "popup"},
               {"key", "unit"},
               {"options", {"C", "F"}},
               {"default", 0}}}},
        };
        folders.append(makePluginFolder(parent, QString::fromStdString(identifier),
                                        QByteArray::fromStdString(manifest.dump()),
                                        {"index.js", "icon.png"}));
    }
    return folders;
}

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
