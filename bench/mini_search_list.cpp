// One keystroke in the mini window's search field with 1,000 plugin items,
// 2,000 installed applications and 10,000 clipboard entries.
//
// BM_SearchListForOneKeystroke: the state object alone, its sources answering
// at once; the main-thread turns the new rows queue. Target: p95 under 8 ms.
//
// BM_KeystrokeToResultsShown: as the application runs it, from the typed text
// to the row list's reload that shows the application results for it: the
// application search service over generated desktop entries (its queue, its
// icons from the icon theme, with a theme that has them or with none), the
// calculator, and the row list with its reload cushion, shown offscreen, with
// the log file written. Typed at a typist's pace (a key every 150 ms) the list
// reloads at once: target p95 under 10 ms. Typed as one burst (each key as
// soon as the last rows show) every key waits for the cushion since the last
// reload: p95 within the cushion + 10 ms.
//
// Each repetition is one keystroke, so the p95 aggregate is the 95th
// percentile of single keystrokes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <map>

#include "DataModel/WPlugin.h"
#include "GeneratedDesktopEntries.h"
#include "Mini/MiniMainViewModel.h"
#include "Mini/MiniRowList.h"
#include "Service/AppSearchService.h"
#include "Util/Calculator/Calculator.h"
#include "Util/Localization.h"
#include "Util/Logger.h"
#include "Util/NotificationCenter.h"
#include "Util/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kPluginItems = 1000;
constexpr int kApplications = 2000;
constexpr int kClipboardEntries = 10000;
const QStringList kWords{"Weather",   "Web",   "Week", "Notes",    "Network", "Timer", "Stocks", "Battery",
                         "Clipboard", "Music", "Mail", "Calendar", "Todo",    "News",  "Crypto", "Translate"};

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
    NotificationCenter notifications;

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
            {MiniRowActions::live(), MiniRowSources::live()},
            [] {},
            notifications,
            UserDefaults::standard(),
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
double percentile95(const std::vector<double>& times) {
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
}

double maximum(const std::vector<double>& times) { return *std::max_element(times.begin(), times.end()); }

void perKeystroke(benchmark::internal::Benchmark* benchmark, int keystrokes) {
    benchmark->UseManualTime()
        ->Iterations(1)
        ->Repetitions(keystrokes)
        ->ComputeStatistics("p95", percentile95)
        ->ComputeStatistics("max", maximum)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SearchListForOneKeystroke)->Apply([](benchmark::internal::Benchmark* b) { perKeystroke(b, 400); });

// An icon theme in a temporary folder with a 64-pixel icon for every name the
// generated entries use, or no theme at all.
class IconTheme {
  public:
    explicit IconTheme(bool withIcons) {
        const QString root = folder_.filePath("icons");
        QDir().mkpath(root + "/bench/64x64/apps");
        QIcon::setThemeSearchPaths({root});
        QIcon::setFallbackSearchPaths({});
        QIcon::setFallbackThemeName(QStringLiteral("none"));
        if (!withIcons) {
            QIcon::setThemeName(QStringLiteral("none"));
            return;
        }
        QFile index(root + "/bench/index.theme");
        if (!index.open(QIODevice::WriteOnly)) std::abort();
        index.write("[Icon Theme]\nName=bench\nDirectories=64x64/apps\n\n[64x64/apps]\nSize=64\nType=Fixed\n");
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::darkCyan);
        for (const QString& word : generatedEntryWords())
            icon.save(root + "/bench/64x64/apps/" + word.toLower() + ".png");
        QIcon::setThemeName(QStringLiteral("bench"));
    }

  private:
    QTemporaryDir folder_;
};

// The application's parts behind one mini window search field, with the
// applications read before the first keystroke.
class KeystrokeRig {
  public:
    explicit KeystrokeRig(bool withIcons)
        : theme_(withIcons),
          applications_(generateDesktopEntries(entries_, kApplications)),
          search_({{applications_}, entries_.filePath("appLaunches.json"), {}}) {
        answers_ = search_.appsUpdated.asObservable().subscribe([this](const auto&) { ++answerCount_; });
        search_.setup().subscribe([](bool) {});
        search_.search(u"office");
        while (search_.appsUpdated.value().empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        model_ = std::make_unique<MiniMainViewModel>(sources());
        list_.resize(400, 10 * int(MiniMainViewModel::kMiniRowDefaultHeight));
        list_.show();
        list_.owner.didReload = [this](qint64) {
            if (rowsHoldTheAnswer_) shown_ = true;
        };
        rows_ = model_->cellModels.asObservable().observeOnMain().subscribe(
            [this](const QList<MiniMainViewCellModelPtr>& rows) {
                rowsHoldTheAnswer_ = answerCount_ > answersBefore_;
                list_.setRows(rows);
            });
    }
    ~KeystrokeRig() {
        rows_.dispose();
        answers_.dispose();
    }

    // Milliseconds from the text, typed `pauseMs` after the last rows showed, to the
    // reload that shows its application results.
    double type(const QString& text, int pauseMs) {
        if (pauseMs > 0) {
            QEventLoop pause;
            QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
            pause.exec();
        }
        answersBefore_ = answerCount_.load();
        rowsHoldTheAnswer_ = false;
        shown_ = false;
        QElapsedTimer timer;
        timer.start();
        model_->inputViewText.accept(text);
        while (!shown_ && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }

    qsizetype rowCount() const { return model_->cellModels.value().size(); }

  private:
    // As the application's own sources (Sources::live), over this rig's parts.
    MiniMainViewModel::Sources sources() {
        return {
            miniWinUpdated_.asObservable(),
            [this] { return items_; },
            [](const QString&, qint64) { return true; },
            search_.appsUpdated.asObservable(),
            [this](const QString& terms) { search_.search(terms); },
            [this](const MDSearchItem& item) { return search_.icon(item); },
            calculator_.asObservable(),
            [this](const QString& text) { calculator_.accept(evaluateCalculation(text)); },
            history_.asObservable(),
            updates_.asObservable(),
            [] { return SearchEngine::google; },
            {MiniRowActions::live(), MiniRowSources::live()},
            [] {},
            notifications_,
            UserDefaults::standard(),
        };
    }

    IconTheme theme_;
    QTemporaryDir entries_;
    QString applications_;
    AppSearchService search_;
    QList<SurfaceData::MiniWinData> items_ = pluginItems();
    rx::Relay<QList<SurfaceData::MiniWinData>> miniWinUpdated_{items_};
    rx::Relay<std::optional<Decimal>> calculator_{std::nullopt};
    rx::Relay<QList<WPasteboard>> history_{clipboardHistory()};
    rx::Relay<QStringList> updates_;
    NotificationCenter notifications_;
    std::unique_ptr<MiniMainViewModel> model_;
    MiniRowList list_{MiniMainViewModel::kMiniRowDefaultHeight};
    std::atomic<int> answerCount_ = 0;
    int answersBefore_ = 0;
    bool rowsHoldTheAnswer_ = false;
    bool shown_ = false;
    rx::Disposable answers_;
    rx::Disposable rows_;
};

// Typing, deleting and typing again, so every keystroke changes the results.
const QStringList kTypedTexts{"o", "of", "off", "of", "n", "no", "not", "no", "m", "mu", "mus", "mu"};

// A brisk typist's pause between keys, and none: a burst.
constexpr int kTypingPauseMs = 150;

void keystrokeToResultsShown(benchmark::State& state, KeystrokeRig& rig, int pauseMs) {
    static qsizetype next = 0;
    for (auto _ : state) state.SetIterationTime(rig.type(kTypedTexts[next++ % kTypedTexts.size()], pauseMs) / 1e3);
    state.counters["rows"] = static_cast<double>(rig.rowCount());
    state.counters["cushion_ms"] = MiniRowList::kReloadCushionMs;
}

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installTranslations();                  // the web-search row formats its translated title
    setupLogger(UserDefaults::standard());  // the application writes its log file while it runs
    // Made on first use, so a filter that skips a variant skips its set-up too.
    std::map<bool, std::unique_ptr<KeystrokeRig>> rigs;
    for (const bool withIcons : {true, false}) {
        for (const int pauseMs : {kTypingPauseMs, 0}) {
            const std::string name = std::string("BM_KeystrokeToResultsShown/") +
                                     (withIcons ? "iconTheme" : "noIconTheme") + (pauseMs > 0 ? "/typing" : "/burst");
            perKeystroke(benchmark::RegisterBenchmark(name.c_str(),
                                                      [&rigs, withIcons, pauseMs](benchmark::State& state) {
                                                          auto& rig = rigs[withIcons];
                                                          if (!rig) rig = std::make_unique<KeystrokeRig>(withIcons);
                                                          keystrokeToResultsShown(state, *rig, pauseMs);
                                                      }),
                         100);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
