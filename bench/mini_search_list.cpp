// One keystroke in the mini window's search field with 1,000 plugin items,
// 2,000 installed applications and 10,000 clipboard entries: the text
// reaction, the application results and the calculator outcome arriving (each
// rebuilds the search list, as the services publish them), and the main-thread
// turns the new rows queue. Each repetition is one keystroke, so the p95
// aggregate is the 95th percentile of single keystrokes. Target: p95 under 8 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>

#include "DataModel/WPlugin.h"
#include "Mini/MiniMainViewModel.h"
#include "Util/Localization.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kPluginItems = 1000;
constexpr int kApplications = 2000;
constexpr int kClipboardEntries = 10000;
const QStringList kWords{"Weather", "Web", "Week", "Notes", "Network", "Timer", "Stocks", "Battery",
                         "Clipboard", "Music", "Mail", "Calendar", "Todo", "News", "Crypto", "Translate"};

QList<SurfaceData::MiniWinData> pluginItems() {
    QList<SurfaceData::MiniWinData> items;
    for (int i = 0; i < kPluginItems; ++i) {
        auto plugin = std::make_shared<WPlugin>();
        plugin->identifier = QStringLiteral("app.tavo.plugin%1").arg(i);
        plugin->name = kWords[i % kWords.size()] + u' ' + kWords[(i / kWords.size()) % kWords.size()];
        plugin->enabled = i % 10 != 0;
        plugin->queryKeywords = {kWords[i % kWords.size()].toLower().left(2)};
        plugin->interpreter = QStringLiteral("javascript");
        SurfaceData::MiniWinData item;
        item.plugin = plugin;
        item.miniIndex = i;
        item.jsID = QStringLiteral("item%1").arg(i);
        item.title = plugin->name;
        item.detail = QStringLiteral("detail");
        items.append(item);
    }
    return items;
}

std::vector<MDSearchItem> applications() {
    std::vector<MDSearchItem> items;
    for (int i = 0; i < kApplications; ++i) {
        MDSearchItem item;
        item.displayName = kWords[(i * 7) % kWords.size()] + QStringLiteral(" App %1").arg(i);
        item.bundleID = QStringLiteral("org.vendor%1.App.desktop").arg(i);
        item.path = QStringLiteral("/usr/share/applications/org.vendor%1.App.desktop").arg(i);
        items.push_back(item);
    }
    return items;
}

QList<WPasteboard> clipboardHistory() {
    QList<WPasteboard> entries;
    const QDateTime start = QDateTime::currentDateTime().addSecs(-kClipboardEntries);
    for (int i = 0; i < kClipboardEntries; ++i) {
        WPasteboard entry;
        entry.timestamp = start.addSecs(i);
        entry.string = QStringLiteral("copied text number %1 with some words in it").arg(i);
        entries.append(entry);
    }
    return entries;
}

struct Sources {
    QList<SurfaceData::MiniWinData> items = pluginItems();
    std::vector<MDSearchItem> installed = applications();
    QImage appIcon = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    rx::Relay<QList<SurfaceData::MiniWinData>> miniWinUpdated{items};
    rx::Relay<std::vector<MDSearchItem>> apps;
    rx::Relay<std::optional<Decimal>> calculator{std::nullopt};
    rx::Relay<QList<WPasteboard>> history{clipboardHistory()};
    rx::Relay<QStringList> updates;

    // The services answer at once: the applications whose name holds the text, and no calculation.
    MiniMainViewModel::Sources make() {
        return {
            miniWinUpdated.asObservable(),
            [this] { return items; },
            [](const QString&, qint64) { return true; },
            apps.asObservable(),
            [this](const QString& text) {
                std::vector<MDSearchItem> found;
                if (!text.isEmpty()) {
                    std::copy_if(installed.begin(), installed.end(), std::back_inserter(found),
                                 [&text](const MDSearchItem& item) {
                                     return item.displayName.contains(text, Qt::CaseInsensitive);
                                 });
                }
                apps.accept(found);
            },
            [this](const MDSearchItem&) { return appIcon; },
            calculator.asObservable(),
            [this](const QString&) { calculator.accept(std::nullopt); },
            history.asObservable(),
            updates.asObservable(),
            [] { return SearchEngine::google; },
        };
    }
};

void BM_SearchListForOneKeystroke(benchmark::State& state) {
    Sources sources;
    MiniMainViewModel model(sources.make());
    const QStringList keystrokes{"w", "we", "wea", "we", "n", "ne", "new", "ne"};
    qsizetype next = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        model.inputViewText.accept(keystrokes[next++ % keystrokes.size()]);
        QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        rows = model.cellModels.value().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_SearchListForOneKeystroke)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(400)
    ->ComputeStatistics("p95",
                        [](const std::vector<double>& times) {
                            std::vector<double> sorted = times;
                            std::sort(sorted.begin(), sorted.end());
                            return sorted[static_cast<size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
                        })
    ->ComputeStatistics("max", [](const std::vector<double>& times) { return *std::max_element(times.begin(), times.end()); })
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installTranslations();  // the web-search row formats its translated title
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
