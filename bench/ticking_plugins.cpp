// Plugins whose scripts update their status item's title every second, seen by
// a panel: the menu-bar service storing each update (with its plugin row looked
// up), the state published, the status items told, their change signals sent
// on a private D-Bus, and a panel-like watcher (tests' sni-test-watcher, in its
// own process) reading every changed property back, the picture included. The
// ticks are spread over each second as the plugins' own timers would be. One
// iteration is one real second; the process CPU time it takes is the share of a
// core the ticking costs ("core_pct", split into "user_pct" and "kernel_pct";
// target <= 0.7 at 20 and linear in the count). "readback_p95_ms": from a change signal to the panel's answer (target
// <= 20 at 50). The script engines (their timers and the module call) are left
// out and said so in the output; bench/peers.sh measures the whole application
// with real ticking plugins.
// Run: build/bench/bench_ticking_plugins
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "DataModel/Surface.h"
#include "MenuBar/MenuBarController.h"
#include "Platform/StatusNotifierItem.h"
#include "Service/MenuBarService.h"
#include "Service/PluginService.h"
#include "Service/PopoverService.h"
#include "Util/NotificationCenter.h"
#include "Util/PreferKey.h"
#include "support/DrainMain.h"
#include "support/PrivateBus.h"
#include "support/TempDatabase.h"
#include "support/TestEnvironment.h"

namespace {

// The process's CPU seconds so far, in user space and in the kernel (on its behalf:
// mostly the bus's socket traffic and the thread switches it causes).
struct CPUSeconds {
    double user = 0;
    double system = 0;
};

CPUSeconds processCPUSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// Runs the event loop for that long without waking up for anything else (QTest::qWait
// polls every 10 ms, which would cost more than the ticking).
void runFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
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

// The panel: the tests' watcher, reading back what changes.
class Panel {
  public:
    explicit Panel(const QString& busAddress) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(TAVO_SNI_WATCHER), {});
        if (!waitFor("ready", 1)) std::abort();
        process_.write("follow\n");
    }
    ~Panel() {
        process_.write("quit\n");
        if (!process_.waitForFinished(3000)) process_.kill();
    }
    // Until `count` lines starting with `prefix` arrived.
    bool waitFor(const QByteArray& prefix, int count) {
        return QTest::qWaitFor(
            [&] {
                while (process_.canReadLine()) lines_.append(process_.readLine().trimmed());
                return std::count_if(lines_.cbegin(), lines_.cend(),
                                     [&](const QByteArray& line) { return line.startsWith(prefix); }) >= count;
            },
            20000);
    }
    // "readback COUNT P50 P95 MAX" of the reads since the last asked.
    QList<QByteArray> readBack() {
        lines_.clear();
        process_.write("readback\n");
        if (!waitFor("readback", 1)) return {};
        for (const QByteArray& line : std::as_const(lines_)) {
            if (line.startsWith("readback")) return line.split(' ');
        }
        return {};
    }

  private:
    QProcess process_;
    QList<QByteArray> lines_;
};

void BM_TickingPluginsOneSecond(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TempDatabase database;
    PrivateBus bus;
    if (bus.address().isEmpty()) std::abort();
    Panel panel(bus.address());
    if (!setPrefer(UserDefaults::standard(), PreferKey::showMenuBar, true)) std::abort();
    MenuBarService service{{PluginService::shared(), PopoverService::shared(), [] {},
                            NotificationCenter::defaultCenter(), UserDefaults::standard()}};
    service.setup().subscribe([](bool) {});
    MenuBarController controller(service, MenuServices::live(), [&](const QString& identifier) {
        return std::make_unique<StatusNotifierItem>(identifier, bus.address());
    });
    const QStringList identifiers = installMenuBarPlugins(count);
    drainMain();
    if (!panel.waitFor("registered", count)) std::abort();

    // One timer per plugin, each at its own offset within the second.
    int tick = 0;
    std::vector<std::unique_ptr<QTimer>> timers;
    for (int index = 0; index < count; ++index) {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(1000);
        QObject::connect(timer.get(), &QTimer::timeout, [&service, &tick, identifier = identifiers[index]] {
            SurfaceData::MenuBarData data;
            data.title = SurfaceData::MenuBarText{QStringLiteral("%1 °C").arg(tick % 40)};
            service.update(data, identifier).subscribe([](const rx::Unit&) {});
        });
        QTimer::singleShot(1000 * index / count, timer.get(), qOverload<>(&QTimer::start));
        timers.push_back(std::move(timer));
    }
    runFor(2000);  // every timer runs, the first read-backs are done
    panel.readBack();

    const CPUSeconds start = processCPUSeconds();
    for (auto _ : state) {
        ++tick;
        runFor(1000);
    }
    const CPUSeconds end = processCPUSeconds();
    const double user = end.user - start.user;
    const double system = end.system - start.system;
    timers.clear();
    const QList<QByteArray> readBack = panel.readBack();
    // CPU seconds per second of ticking, in per cent of one core.
    const double iterations = double(state.iterations());
    state.counters["core_pct"] = (user + system) * 100 / iterations;
    state.counters["user_pct"] = user * 100 / iterations;
    state.counters["kernel_pct"] = system * 100 / iterations;
    state.counters["readbacks"] = readBack.value(1).toDouble();
    state.counters["readback_p95_ms"] = readBack.value(3).toDouble();
    state.counters["readback_max_ms"] = readBack.value(4).toDouble();
    PluginService::shared().plugins.accept({});
    drainMain();
}
BENCHMARK(BM_TickingPluginsOneSecond)
    ->Arg(20)
    ->Arg(50)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::puts(
        "Left out: the script engines (each plugin's timer and its call into the menu-bar module) and the "
        "panel's own CPU; the ticks come from timers on the main thread.");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
