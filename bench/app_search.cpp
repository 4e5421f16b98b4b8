// One typed query over 2,000 installed applications: the work each keystroke
// queues on the search queue. Target: well under 2 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "GeneratedDesktopEntries.h"
#include "Util/AppSearch/AppSearchRanking.h"
#include "Util/AppSearch/DesktopEntryScanner.h"

namespace {
constexpr int kEntryCount = 2000;

std::vector<MDSearchItem> generatedItems() {
    QTemporaryDir folder;
    const QString applications = generateDesktopEntries(folder, kEntryCount);
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<MDSearchItem> items;
    for (const auto& scanned : scanDesktopEntries({applications}, {})) {
        items.push_back(searchItem(scanned.entry, scanned.changedDate, std::nullopt, now));
    }
    return items;
}

void BM_QueryOverInstalledApplications(benchmark::State& state) {
    static const std::vector<MDSearchItem> items = generatedItems();
    const QString query = normalizedSearchText(u"note");
    for (auto _ : state) {
        auto results = rankedSearchResults(items, query);
        benchmark::DoNotOptimize(results);
    }
    state.counters["matches"] = static_cast<double>(rankedSearchResults(items, query).size());
}
BENCHMARK(BM_QueryOverInstalledApplications)->Unit(benchmark::kMicrosecond);

// Reading every entry again, as after an installation (on the search queue, not per keystroke).
void BM_ReadInstalledApplications(benchmark::State& state) {
    QTemporaryDir folder;
    const QString applications = generateDesktopEntries(folder, kEntryCount);
    for (auto _ : state) benchmark::DoNotOptimize(scanDesktopEntries({applications}, {}));
}
BENCHMARK(BM_ReadInstalledApplications)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
