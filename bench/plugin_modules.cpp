// Native modules under load, each beside a baseline of the same work done
// directly, so the figures compare within one run on a noisy machine:
// - cache: `_setObjForKey` on a cache of 1,000 items (file written; and the
//   in-memory part alone) against writing the same bytes to a file;
// - fs: `_readFile` of 1 MiB, raw and as UTF-8, against QFile::readAll;
// - crypto: `_sha256` of a 1 MiB text against hashing the bytes directly.
// Targets: under 10 ms (in memory under 1 ms), 5 ms and 10 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "App/Wiring/LiveModuleServices.h"
#include "DataModel/WPlugin.h"
#include "Plugin/JSEngine/Handler/CacheStore.h"
#include "Plugin/JSEngine/Handler/HandlerTypes.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/Path.h"
#include "Util/PrivateFile.h"
#include "support/TempDatabase.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kItems = 1000;
constexpr qsizetype kMiB = 1024 * 1024;
const QString kPlugin = QStringLiteral("bench.modules");

// The plugin folder with a 1 MiB text file, its row, and a running engine
// whose cache holds 1,000 items.
struct Fixture {
    Fixture() {
        QFile file(folder.filePath("big.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(kMiB, 'a'));
        file.close();
        QFile script(folder.filePath("index.js"));
        script.open(QIODevice::WriteOnly);
        script.write(R"(
            var cache = require('cache'), fs = require('fs'), crypto = require('crypto');
            var text = new Array(1024 * 1024 + 1).join('a');
            var got = 0;
            function keep(error, content) { got = content; }
        )");
        script.close();
        writeCacheFile();
        WPlugin row;
        row.identifier = kPlugin;
        row.name = row.version = "1";
        row.folder = folder.path();
        if (!WPlugin::insert(row)) qFatal("row not stored");
        engine = JSEngine::create({kPlugin, folder.path(), "index.js", false});
        engine->setup(nativeModules(liveModuleServices()));
        engine->run().subscribe([](const std::optional<QString>&) {});
    }
    ~Fixture() { JSPluginCenter::shared().removeEngine(kPlugin); }

    // 1,000 items, as the module would have written them.
    static void writeCacheFile() {
        nlohmann::json items = nlohmann::json::array();
        for (int i = 0; i < kItems; ++i) {
            const std::string key = "key" + std::to_string(i);
            items.push_back(
                {{"key", key}, {"value", {{"index", i}, {"name", "item " + std::to_string(i)}}}, {"type", ""}});
        }
        writePrivateFile(Path::cacheRoot().string() + "/" + kPlugin, QByteArray::fromStdString(items.dump()));
    }

    void evaluate(const char* expression) const {
        const ScriptString text{QString::fromLatin1(expression)};
        JSEvaluateScript(engine->context(), text.ref(), nullptr, nullptr, 1, nullptr);
    }

    TempDatabase database;
    QTemporaryDir folder;
    std::shared_ptr<JSEngine> engine;
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void BM_CacheSetObjForKey(benchmark::State& state) {
    for (auto _ : state) fixture().evaluate("cache.set('key500', {index: 500, name: 'moved'})");
}
BENCHMARK(BM_CacheSetObjForKey)->Unit(benchmark::kMillisecond);

// The same change with the file in a memory file system: all but the disk.
void BM_CacheSetInMemory(benchmark::State& state) {
    QTemporaryDir memoryFolder(QStringLiteral("/dev/shm/tavo-bench-XXXXXX"));
    const QString path = memoryFolder.filePath("cache");
    QFile::copy(Path::cacheRoot().string() + "/" + kPlugin, path);
    CacheStore store(path);
    const CacheTableItem item{QStringLiteral("key500"), {{"index", 500}, {"name", "moved"}}, QString()};
    for (auto _ : state) benchmark::DoNotOptimize(store.set(item, item.key));
    state.counters["items"] = double(store.items().size());
}
BENCHMARK(BM_CacheSetInMemory)->Unit(benchmark::kMillisecond);

void BM_BaselineWriteCacheBytes(benchmark::State& state) {
    QFile cacheFile(Path::cacheRoot().string() + "/" + kPlugin);
    cacheFile.open(QIODevice::ReadOnly);
    const QByteArray bytes = cacheFile.readAll();
    state.counters["bytes"] = double(bytes.size());
    const QString path = Path::cacheRoot().string() + "/bench.baseline";
    for (auto _ : state) benchmark::DoNotOptimize(writePrivateFile(path, bytes));
}
BENCHMARK(BM_BaselineWriteCacheBytes)->Unit(benchmark::kMillisecond);

void BM_ReadFileRaw(benchmark::State& state) {
    for (auto _ : state) fixture().evaluate("_fs._readFile('big.txt', '', keep)");
}
BENCHMARK(BM_ReadFileRaw)->Unit(benchmark::kMillisecond);

void BM_ReadFileUtf8(benchmark::State& state) {
    for (auto _ : state) fixture().evaluate("_fs._readFile('big.txt', 'utf-8', keep)");
}
BENCHMARK(BM_ReadFileUtf8)->Unit(benchmark::kMillisecond);

void BM_BaselineQFileReadAll(benchmark::State& state) {
    const QString path = fixture().folder.filePath("big.txt");
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}
BENCHMARK(BM_BaselineQFileReadAll)->Unit(benchmark::kMillisecond);

void BM_Sha256OfOneMiB(benchmark::State& state) {
    for (auto _ : state) fixture().evaluate("crypto.sha256(text)");
}
BENCHMARK(BM_Sha256OfOneMiB)->Unit(benchmark::kMillisecond);

void BM_BaselineSha256Direct(benchmark::State& state) {
    const QByteArray bytes(kMiB, 'a');
    for (auto _ : state) benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}
BENCHMARK(BM_BaselineSha256Direct)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;  // the cache and database stay in a private folder
    QCoreApplication app(argc, argv);
    fixture();  // set up before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
