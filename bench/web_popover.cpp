// Web popovers and clipboard previews, against baselines measured in the same run:
// - reopening a plugin's cached web page (a new popup taking the page and
//   showing it) against opening a list popover of three rows; target ≤ 16 ms,
//   and the test server must see no new request;
// - the memory of the process and every process below it (the web view helper
//   and the web engine's own; proportional set size) for each further cached
//   page; target ≤ 40 MB a page;
// - the main thread's share of showing a 3840×2160 clipboard picture (scaling
//   runs on a worker) against showing a text entry; target ≤ 16 ms.
// Run offscreen: build/bench/bench_web_popover (as root with QTWEBENGINE_DISABLE_SANDBOX=1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "DataModel/WPlugin.h"
#include "Popover/PopUpQuickLookViewController.h"
#include "Popover/PopUpWebViewController.h"
#include "Popover/PopoverServices.h"
#include "Popover/VxPopUp.h"
#include "Popover/WebPageViewMaker.h"
#include "Popover/WebViewCacheService.h"
#include "Service/ImageCache.h"
#include "Service/PictureCache.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnvironment.h"

namespace {

SurfaceData::PopOver webContent(const QString& identifier, const QString& url) {
    auto plugin = std::make_shared<WPlugin>();
    plugin->identifier = identifier;
    plugin->folder = QDir::tempPath();
    SurfaceData::PopOver popover;
    popover.type = SurfaceData::PopoverType::webView;
    popover.webViewData = SurfaceData::PopOverWebViewData{url};
    popover.plugin = std::move(plugin);
    return popover;
}

bool loaded(VxPopUp& popUp) {
    auto* page = qobject_cast<PopUpWebViewController*>(popUp.page());
    return page != nullptr &&
           QTest::qWaitFor([&] { return page->viewModel.state.value() == WebViewState::finished; }, 30000);
}

LocalHttpServer& server() {
    static LocalHttpServer* made = [] {
        auto* http = new LocalHttpServer();
        http->route("/page", {200, {{"Content-Type", "text/html"}}, QByteArray("<p>").repeated(2000)});
        return http;
    }();
    return *made;
}

// Proportional set size of this process and every process below it (the web view
// helper, the web engine's zygote and its renderers), in bytes.
double totalPss() {
    QList<qint64> pids{getpid()};
    for (int i = 0; i < pids.size(); ++i) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pids[i]));
        if (!children.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& pid : children.readAll().split(' ')) {
            if (!pid.trimmed().isEmpty()) pids.append(pid.trimmed().toLongLong());
        }
    }
    double total = 0;
    for (const qint64 pid : pids) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:")) total += line.mid(4).trimmed().split(' ').first().toDouble() * 1024;
        }
    }
    return total;
}

void BM_Baseline_OpenListPopover(benchmark::State& state) {
    QList<SurfaceData::PopOverItem> rows;
    for (const char* title : {"First", "Second", "Third"}) rows.append(SurfaceData::PopOverItem{title});
    for (auto _ : state) {
        VxPopUp popUp("bench.list", PopoverServices::live(), VxPopUp::Style::besideWindow);
        popUp.load(rows, std::nullopt);
        popUp.show(QRect(100, 100, 200, 40), Qt::RightEdge);
        QCoreApplication::processEvents();
        popUp.close();
    }
}
BENCHMARK(BM_Baseline_OpenListPopover)->Unit(benchmark::kMillisecond);

void BM_ReopenCachedWebPopover(benchmark::State& state) {
    const SurfaceData::PopOver content = webContent("bench.web", server().url("/page"));
    {
        VxPopUp first("bench.web", PopoverServices::live(), VxPopUp::Style::besideWindow);
        first.loadWebView(content, false);
        first.show(QRect(100, 100, 200, 40), Qt::RightEdge);
        if (!loaded(first)) state.SkipWithError("the page did not load");
        first.close();
    }
    const qsizetype requests = server().requests.size();
    for (auto _ : state) {
        VxPopUp popUp("bench.web", PopoverServices::live(), VxPopUp::Style::besideWindow);
        popUp.loadWebView(content, false);
        popUp.show(QRect(100, 100, 200, 40), Qt::RightEdge);
        QCoreApplication::processEvents();
        popUp.close();
    }
    state.counters["new requests"] = double(server().requests.size() - requests);
}
BENCHMARK(BM_ReopenCachedWebPopover)->Unit(benchmark::kMillisecond);

void BM_MemoryPerCachedWebPage(benchmark::State& state) {
    const auto openPage = [&](int page) {
        VxPopUp popUp(QStringLiteral("bench.memory.%1").arg(page), PopoverServices::live(),
                      VxPopUp::Style::besideWindow);
        popUp.loadWebView(webContent(popUp.pluginIdentifier(), server().url("/page")), false);
        popUp.show(QRect(100, 100, 200, 40), Qt::RightEdge);
        if (!loaded(popUp)) state.SkipWithError("a page did not load");
        popUp.close();
    };
    for (auto _ : state) {
        PopoverServices::live()->webPages->removeAll();
        // The first page starts the web view helper: what each further page costs is counted from there.
        openPage(0);
        QTest::qWait(2000);
        const double before = totalPss();
        for (int page = 1; page < WebViewCacheService::kCapacity; ++page) openPage(page);
        QTest::qWait(2000);
        state.counters["MB per page"] = (totalPss() - before) / (WebViewCacheService::kCapacity - 1) / 1e6;
    }
}
BENCHMARK(BM_MemoryPerCachedWebPage)->Iterations(1)->Unit(benchmark::kMillisecond);

void showEntry(benchmark::State& state, const WPasteboard& entry, ImageCache& cache) {
    for (auto _ : state) {
        PopUpQuickLookViewController page(PopoverServices::live());
        page.imageCache = &cache;
        page.view();
        page.viewModel.pasteboardItem.accept(entry);  // the main thread's whole share
        state.PauseTiming();
        QTest::qWait(50);  // lets the worker's picture arrive outside the measurement
        state.ResumeTiming();
    }
}

void BM_Baseline_ShowClipboardText(benchmark::State& state) {
    QTemporaryDir folder;
    ImageCache cache(folder.path(), PictureCache::shared());
    WPasteboard entry;
    entry.timestamp = QDateTime::currentDateTime();
    entry.string = QString(1400, 'a');
    showEntry(state, entry, cache);
}
BENCHMARK(BM_Baseline_ShowClipboardText)->Unit(benchmark::kMillisecond);

void BM_ShowClipboardPicture3840x2160(benchmark::State& state) {
    QTemporaryDir folder;
    ImageCache cache(folder.path(), PictureCache::shared());
    QImage picture(3840, 2160, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    cache.store("PasteboardImage 1", picture);
    WPasteboard entry;
    entry.timestamp = QDateTime::currentDateTime();
    entry.imageCacheKey = "PasteboardImage 1";
    showEntry(state, entry, cache);
}
BENCHMARK(BM_ShowClipboardPicture3840x2160)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WebPageViewMaker::useProgramFolder(QStringLiteral(TAVO_WEBVIEW_HELPER_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PopoverServices::live()->webPages->removeAll();
    return 0;
}
