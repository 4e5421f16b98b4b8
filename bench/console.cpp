// The plugin console with 100,000 lines in an open window (offscreen):
//  - add: one plugin log line stored from a logging thread while the console
//    follows the store, per call (target p95 <= 20 us);
//  - burst: 1,000 new lines reaching the open window, main-thread time
//    (target <= 16 ms);
//  - filter change: a filter under which all 100,000 lines show, until the view
//    holds them all (target <= 500 ms) and the longest single main-thread event
//    meanwhile (target <= 50 ms);
//  - memory: resident size with the 100,000 lines shown, above the idle console
//    (target <= 150 MB).
// Every time is also given as a ratio to a baseline measured in the same run
// (joining the 100,000 lines into one text), as the machine is shared.
// Run: build/bench/bench_console
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <thread>

#include "Console/MiniConsoleViewController.h"
#include "Console/MiniConsoleWindowController.h"
#include "Util/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kLines = 100000;
constexpr int kBurst = 1000;

PluginLog line(int number) {
    const QString identifier = number % 3 == 0 ? QStringLiteral("com.example.weather") : QStringLiteral("clock");
    return {identifier,
            QStringLiteral("12:00:00.000 [info] [") + identifier +
                QStringLiteral("]: -- line %1 of the console benchmark, long enough to be typical\n").arg(number),
            LogLevel::info};
}

// Times every event the main thread handles, so the longest one is the longest stall.
class TimedApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 ns = timer.nsecsElapsed();
        --depth_;
        busyNs += ns;
        longestNs = std::max(longestNs, ns);
        return handled;
    }

    void resetTimes() {
        busyNs = 0;
        longestNs = 0;
    }

    qint64 busyNs = 0;
    qint64 longestNs = 0;

  private:
    int depth_ = 0;
};

TimedApplication& app() { return *static_cast<TimedApplication*>(QCoreApplication::instance()); }

// Runs the event loop until the condition holds or the time is up.
bool spinUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

void spinFor(int milliseconds) {
    spinUntil([] { return false; }, milliseconds);
}

double residentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& row : status.readAll().split('\n')) {
        if (row.startsWith("VmRSS:")) return row.simplified().split(' ').value(1).toDouble() / 1024.0;
    }
    return 0;
}

double baselineMs() {
    std::vector<PluginLog> lines;
    for (int i = 0; i < kLines; ++i) lines.push_back(line(i));
    QElapsedTimer timer;
    timer.start();
    QString joined;
    for (const PluginLog& each : lines) joined += each.msg;
    benchmark::DoNotOptimize(joined);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// An open console over a store and settings of its own, shown offscreen.
struct OpenConsole {
    PluginConsoleData store;
    rx::Relay<QList<WPlugin>> plugins;
    QTemporaryDir settingsFolder;
    UserDefaults defaults{settingsFolder.filePath("settings.json")};
    std::unique_ptr<MiniConsoleWindowController> console;

    OpenConsole() {
        console =
            std::make_unique<MiniConsoleWindowController>(MiniConsoleViewModel::Sources{&store, plugins.asObservable()},
                                                          MiniConsoleWindowController::Services{}, defaults);
        console->window()->resize(900, 600);
        console->showWindow();
        spinFor(100);
    }

    ConsoleTextView* view() const { return console->consoleViewController()->consoleTextView(); }

    // Waits until the view shows `blocks` lines and nothing is still being laid in.
    bool waitForLines(int blocks) const {
        return spinUntil([&] { return !view()->isFilling() && view()->document()->blockCount() == blocks; }, 60000);
    }
};

void reportRatio(benchmark::State& state, const char* name, double ms, double baseline) {
    state.counters[name] = ms;
    state.counters[std::string(name) + "/baseline"] = ms / baseline;
}

void BM_Console(benchmark::State& state) {
    const double baseline = baselineMs();
    for (auto _ : state) {
        const double idleMB = residentMB();
        OpenConsole open;
        const double openMB = residentMB();

        // add, from a logging thread, while the console follows the store
        std::vector<double> addUs;
        addUs.reserve(kLines);
        std::thread logger([&] {
            for (int i = 0; i < kLines; ++i) {
                PluginLog entry = line(i);
                QElapsedTimer timer;
                timer.start();
                open.store.add(std::move(entry));
                addUs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e3);
            }
        });
        while (open.store.count() < kLines) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        logger.join();
        if (!open.waitForLines(kLines)) state.SkipWithError("the lines did not reach the view");
        std::sort(addUs.begin(), addUs.end());
        state.counters["add_p50_us"] = addUs[addUs.size() / 2];
        state.counters["add_p95_us"] = addUs[static_cast<size_t>(0.95 * static_cast<double>(addUs.size() - 1))];
        state.counters["rss_above_idle_MB"] = residentMB() - idleMB;
        state.counters["rss_open_console_MB"] = openMB - idleMB;

        // a burst of 1,000 lines reaching the open window
        spinFor(MiniConsoleViewModel::kTextThrottleMs * 2);  // a quiet spell first
        app().resetTimes();
        for (int i = kLines; i < kLines + kBurst; ++i) open.store.add(line(i));
        if (!open.waitForLines(kLines + kBurst)) state.SkipWithError("the burst did not reach the view");
        reportRatio(state, "burst_main_ms", static_cast<double>(app().busyNs) / 1e6, baseline);

        // a filter change that shows every line anew
        int clockLines = 0;
        for (int i = 0; i < kLines + kBurst; ++i) clockLines += line(i).identifier == QStringLiteral("clock") ? 1 : 0;
        open.console->viewModel().filterLogID.accept(QStringLiteral("clock"));
        (void)open.waitForLines(clockLines);
        app().resetTimes();
        QElapsedTimer filter;
        filter.start();
        open.console->viewModel().filterLogID.accept(QString());
        if (!open.waitForLines(kLines + kBurst)) state.SkipWithError("the filter change did not finish");
        reportRatio(state, "filter_change_ms", static_cast<double>(filter.nsecsElapsed()) / 1e6, baseline);
        reportRatio(state, "filter_longest_stall_ms", static_cast<double>(app().longestNs) / 1e6, baseline);
    }
    state.counters["baseline_ms"] = baseline;
}
BENCHMARK(BM_Console)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
