// The clipboard history at its largest: 10,000 copies of 50 KB of text each,
// each recorded as the clipboard announces it, then read back as the next
// launch does.
// Reports the time per recorded entry, the load time, and the resident memory
// after the load with its growth over the process as it was before the first
// entry (what the history costs, seen from outside).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <unistd.h>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <fstream>

#include "Service/PasteboardService.h"
#include "Util/NotificationCenter.h"
#include "support/FakeActiveWindow.h"
#include "support/FakeClipboard.h"
#include "support/FakePasteKeystroke.h"
#include "support/TempDatabase.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kEntries = 10000;
constexpr qsizetype kEntryBytes = 50 * 1024;

struct History {
    QTemporaryDir cacheFolder;
    PictureDecodePool pictures;
    PictureCache kept{pictures};
    ImageCache images{cacheFolder.path(), kept};
    FakeClipboard clipboard;
    NotificationCenter notifications;
    QDateTime now = QDateTime::currentDateTimeUtc();
    FakeActiveWindowMonitor* windows = nullptr;

    std::unique_ptr<PasteboardService> makeService() {
        auto monitor = std::make_unique<FakeActiveWindowMonitor>();
        windows = monitor.get();
        auto service = std::make_unique<PasteboardService>(
            PasteboardService::Dependencies{clipboard, std::move(monitor), std::make_unique<FakePasteKeystroke>(),
                                            images, [this] { return now; }, notifications, pictures});
        service->setup().subscribe([](bool) {});
        return service;
    }
};

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

QByteArray textOfEntry(int index) {
    QByteArray text = "entry " + QByteArray::number(index) + ' ';
    text += QByteArray(kEntryBytes - text.size(), 'x');
    return text;
}

TempDatabase* database = nullptr;
History* history = nullptr;
double cleanResidentMiB = 0;  // before the first entry

void BM_RecordEntry(benchmark::State& state) {
    std::unique_ptr<PasteboardService> service = history->makeService();
    history->windows->activate({QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), {}});
    int index = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QMap<QString, QByteArray> copy{{QStringLiteral("text/plain"), textOfEntry(index++)}};
        history->now = history->now.addSecs(1);
        state.ResumeTiming();
        history->clipboard.copyFromElsewhere(copy);
    }
    state.counters["entries"] = static_cast<double>(service->cachedHistory.value().size());
}

void BM_LoadHistory(benchmark::State& state) {
    std::unique_ptr<PasteboardService> service;
    for (auto _ : state) {
        service.reset();
        service = history->makeService();
    }
    state.counters["entries"] = static_cast<double>(service->cachedHistory.value().size());
    state.counters["rssMiB"] = residentMiB();
    state.counters["rssGrowthMiB"] = residentMiB() - cleanResidentMiB;
}

}  // namespace

BENCHMARK(BM_RecordEntry)->Iterations(kEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHistory)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    TestEnvironment environment;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    spdlog::set_level(spdlog::level::warn);  // one info line per entry would flood the output
    TempDatabase tempDatabase;
    History tempHistory;
    database = &tempDatabase;
    history = &tempHistory;
    cleanResidentMiB = residentMiB();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
