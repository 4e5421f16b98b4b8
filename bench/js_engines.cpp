// Engines for idle plugins: how long one takes to start and how much resident
// memory each adds. Targets: under 5 ms and under 3 MB per plugin.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "App/Wiring/LiveModuleServices.h"
#include "Plugin/JSEngine/Handler/HandlerTypes.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/JSPluginCenter.h"

namespace {

// Starts engines that all run one small idle script from a temporary folder, and measures time and
// resident memory around the starts. Both benchmarks go through the same start helper, then remove
// the engines from the shared plugin center by identifier. Queued main-thread work is drained at
// chosen points, so it falls outside the figure being taken.
constexpr int kPlugins = 50;

// An idle plugin: it listens for its lifecycle and logs once.
const char* kIdleScript = R"(
    var started = Date.now();
    tavo.on('load', function () { console.debug('loaded'); });
    tavo.on('unload', function () {});
)";

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives this row in kB; stod skips the leading blanks and stops at the unit, so
        // "VmRSS:   51200 kB" yields 50.
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// The returned path does not keep the folder alive: the caller's QTemporaryDir deletes it on
// destruction, so it must outlast the engines' start.
QString writeIdlePlugin(const QTemporaryDir& dir) {
    QFile file(dir.filePath("index.js"));
    file.open(QIODevice::WriteOnly);
    file.write(kIdleScript);
    return dir.path();
}

std::shared_ptr<JSEngine> startEngine(const QString& identifier, const QString& folder) {
    auto engine = JSEngine::create({identifier, folder, "index.js", false});
    if (!engine->setup(nativeModules(liveModuleServices()))) return nullptr;
    engine->run().subscribe([](const std::optional<QString>&) {});
    return engine;
}

void drainMain() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Registered first and run once, so that no earlier engine's freed memory
// hides what fifty new ones take.
void BM_FiftyIdleEngines(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = writeIdlePlugin(dir);
    for (auto _ : state) {
        // Work left in the queue would otherwise run after the first reading and count as engine
        // memory.
        drainMain();
        const double before = residentMegabytes();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kPlugins; ++i) startEngine(QStringLiteral("bench.idle.%1").arg(i), folder);
        // Read before the drain, so events still queued by the starts are not in the time.
        const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        drainMain();
        // Collects start-up garbage first, so the second reading is closer to what idle engines
        // keep.
        for (const auto& engine : JSPluginCenter::shared().engines()) JSGarbageCollect(engine->context());
        state.counters["rss_MB_per_engine"] = (residentMegabytes() - before) / kPlugins;
        state.counters["start_ms_per_plugin"] = elapsed / kPlugins;
        for (int i = 0; i < kPlugins; ++i)
            JSPluginCenter::shared().removeEngine(QStringLiteral("bench.idle.%1").arg(i));
        drainMain();
    }
}
BENCHMARK(BM_FiftyIdleEngines)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EngineStart(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = writeIdlePlugin(dir);
    for (auto _ : state) {
        auto engine = startEngine("bench.start", folder);
        benchmark::DoNotOptimize(engine);
        // Teardown stays untimed, and the identifier is removed before the next iteration uses it
        // again.
        state.PauseTiming();
        JSPluginCenter::shared().removeEngine("bench.start");
        engine.reset();
        drainMain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EngineStart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
