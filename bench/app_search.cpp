// One typed query over 2,000 installed applications: the work each keystroke
// queues on the search queue. Target: well under 2 ms.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "Util/AppSearch/AppSearchRanking.h"
#include "Util/AppSearch/DesktopEntryScanner.h"

namespace {
constexpr int kEntryCount = 2000;

// Writes entries named like real ones ("Office Writer 17", ids "org.vendor17.OfficeWriter17").
QString generateEntries(const QTemporaryDir& folder) {
    const QStringList words{"Office", "Writer", "Photo", "Editor", "Music", "Player", "Terminal", "Files",
                            "Network", "Settings", "Calendar", "Notes", "Mail", "Browser", "Code", "Viewer"};
    const QString applications = folder.filePath("applications");
    QDir().mkpath(applications);
    for (int i = 0; i < kEntryCount; ++i) {
        const QString first = words[i % words.size()];
        const QString second = words[(i / words.size() + i) % words.size()];
        const QString name = first + " " + second + " " + QString::number(i);
        const QString id = "org.vendor" + QString::number(i) + "." + first + second + QString::number(i);
        QFile file(applications + "/" + id + ".desktop");
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        file.write(("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + first.toLower() +
                    " %U\nIcon=" + first.toLower() + "\nCategories=Utility;\n")
                       .toUtf8());
    }
    return applications;
}

std::vector<MDSearchItem> generatedItems() {
    QTemporaryDir folder;
    const QString applications = generateEntries(folder);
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
    const QString applications = generateEntries(folder);
    for (auto _ : state) benchmark::DoNotOptimize(scanDesktopEntries({applications}, {}));
}
BENCHMARK(BM_ReadInstalledApplications)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
