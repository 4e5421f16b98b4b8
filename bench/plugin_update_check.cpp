// Checking 200 installed plugins for updates against a local TLS server (half
// of them have a newer version), against the floor of the same 200 manifest
// requests made by three threads with nothing else around them. The check runs
// 100 times; afterwards the counters show what the runs still hold: updaters
// not yet released and the growth of the resident memory after the first ten runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QThreadPool>
#include <atomic>

#include "Service/PluginService.h"
#include "Util/MainThread.h"
#include "Util/WebFetch.h"
#include "support/LocalHttpServer.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kPlugins = 200;
constexpr int kRuns = 100;

QString identifier(int i) { return QStringLiteral("com.example.bench%1").arg(i); }

LocalHttpServer& server() {
    static LocalHttpServer* made = [] {
        LocalHttpServer::trustCertificate();
        auto* https = new LocalHttpServer(LocalHttpServer::Transport::tls);
        for (int i = 0; i < kPlugins; ++i) {
            const QByteArray manifest =
                QStringLiteral(R"({"name": "Bench", "identifier": "%1", "version": "%2", "downloadURL": "%3"})")
                    .arg(identifier(i), i % 2 == 0 ? "1.1" : "1.0", https->url("/p.tavoplugin"))
                    .toUtf8();
            https->route(QStringLiteral("/m%1.json").arg(i).toUtf8(), {200, {}, manifest});
        }
        return https;
    }();
    return *made;
}

void installRows() {
    for (int i = 0; i < kPlugins; ++i) {
        WPlugin row = PluginRow(identifier(i)).row();
        row.configURL = server().url(QStringLiteral("/m%1.json").arg(i));
        if (!WPlugin::insert(row)) qFatal("row not stored");
    }
}

// Runs the main loop (which serves the requests) until `done`.
void spinUntil(const std::atomic<bool>& done) {
    while (!done.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

qint64 residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * 4;
}

void BM_CheckAllPlugins(benchmark::State& state) {
    TempDatabase db;
    installRows();
    PluginService& service = PluginService::shared();
    service.updateQueue().setMaxThreadCount(3);
    qint64 residentAfterTen = 0;
    int run = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        qsizetype needing = 0;
        service.checkAllPluginsUpdates().subscribe([&](const UpdateRunResult& found) {
            needing = found.ok.size();
            done.store(true);
        });
        spinUntil(done);
        if (needing != kPlugins / 2) state.SkipWithError("the check did not find every update");
        state.PauseTiming();
        server().requests.clear();  // the test server's own record of what it was asked
        if (++run == 10) residentAfterTen = residentKiB();
        state.ResumeTiming();
    }
    service.updateQueue().waitForDone();
    QCoreApplication::processEvents();
    state.counters["held_updaters"] = double(service.updatesUnderWay());
    state.counters["rss_growth_KiB"] = double(residentKiB() - residentAfterTen);
}

void BM_PlainManifestRequests(benchmark::State& state) {
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    const WebFetchRules rules{.maxBytes = 1024 * 1024,
                              .tooLarge = QStringLiteral("too large"),
                              .silenceTimeoutMs = 4000,
                              .deadlineMs = 30'000};
    for (auto _ : state) {
        std::atomic<int> left{kPlugins};
        std::atomic<bool> done{false};
        for (int i = 0; i < kPlugins; ++i) {
            const QUrl url(server().url(QStringLiteral("/m%1.json").arg(i)));
            pool.start([url, &rules, &left, &done] {
                QByteArray body;
                webFetch(url, rules, [&body](const QByteArray& data) -> std::optional<QString> {
                    body += data;
                    return std::nullopt;
                });
                if (left.fetch_sub(1) == 1) {
                    done.store(true);
                    postToMain([] {});  // wakes the main loop
                }
            });
        }
        spinUntil(done);
    }
}

BENCHMARK(BM_CheckAllPlugins)->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_PlainManifestRequests)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    server();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
