// Plugins whose scripts update their status item's title every second: the
// menu-bar service storing each update (with its plugin row looked up), the
// state published, and the status items drawn, on the main thread. One
// iteration is one second's worth of updates, 20 or 40 plugins each sending
// one; the process CPU time it takes, over one second, is the share of a core
// the ticking costs ("core_pct"; target <= 0.7 at 20 and linear in the count,
// so about 1.4 at 40). The items are the desktop's own kind when a
// status-notifier watcher is on the bus, tray icons otherwise (as here,
// offscreen, unless run in a desktop session). Script threads and their
// timers are the same for any count and are not part of the figure.
// Run: build/bench/bench_ticking_plugins
#include <benchmark/benchmark.h>

#include <QApplication>
#include <ctime>

#include "DataModel/Surface.h"
#include "MenuBar/MenuBarController.h"
#include "Service/MenuBarService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Util/PreferKey.h"
#include "support/DrainMain.h"
#include "support/TempDatabase.h"
#include "support/TestEnvironment.h"

namespace {

double processCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

QStringList installMenuBarPlugins(int count) {
    QList<WPlugin> rows;
    QStringList identifiers;
    for (int i = 0; i < count; ++i) {
        WPlugin row;
        row.identifier = QStringLiteral("com.example.ticking%1").arg(i);
        row.name = QStringLiteral("Ticking %1").arg(i);
        row.version = QStringLiteral("1.0");
        row.enabled = true;
        row.displayOn = row.selectedOn = static_cast<qint64>(Surface::menubar);
        if (!WPlugin::insert(row)) std::abort();
        rows.append(*WPlugin::findOne({.where = WPlugin::col(u"identifier") == row.identifier}));
        identifiers.append(row.identifier);
    }
    PluginService::shared().plugins.accept(rows);
    return identifiers;
}

void BM_TickingPluginsOneSecond(benchmark::State& state) {
    TempDatabase database;
    if (!setPrefer(PreferKey::showMenuBar, true)) std::abort();
    MenuBarService service{{PluginService::shared(), PopoverService::shared(), [] {}}};
    service.setup().subscribe([](bool) {});
    MenuBarController controller(service);
    const QStringList identifiers = installMenuBarPlugins(static_cast<int>(state.range(0)));
    drainMain();
    if (controller.itemIdentifiers().size() < identifiers.size()) std::abort();

    int tick = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double start = processCPUSeconds();
        ++tick;
        for (const QString& identifier : identifiers) {
            SurfaceData::MenuBarData data;
            data.title = SurfaceData::MenuBarText{QStringLiteral("%1 °C").arg(tick % 40)};
            service.update(data, identifier).subscribe([](const rx::Unit&) {});
        }
        drainMain();
        cpu += processCPUSeconds() - start;
    }
    // CPU seconds per second of ticking, in per cent of one core.
    state.counters["core_pct"] = benchmark::Counter(cpu * 100, benchmark::Counter::kAvgIterations);
    PluginService::shared().plugins.accept({});
    drainMain();
}
BENCHMARK(BM_TickingPluginsOneSecond)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
