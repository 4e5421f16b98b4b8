// Installing a package of 500 files (5 MB): verification (checked unpacking and
// the manifest) plus the copy into place and the plugin's reload, against plain
// `unzip` of the same package into a fresh folder; refusing a package that
// declares more than 1 GiB, against opening it with `unzip -l`; and exporting
// the plugin, against plain `zip -r` of the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>

#include "Plugin/PackageArchive.h"
#include "Service/PluginService.h"
#include "Util/MainThread.h"
#include "support/PluginFolders.h"
#include "support/TempDatabase.h"
#include "support/TestEnvironment.h"
#include "support/ZipBuilder.h"

// Times the app's own package work beside the command-line tools doing a similar job on the same
// data. One shared fixture builds a plugin folder, a package packed from it and a tiny archive
// that claims a huge size, and the benchmarks read from these. Service calls that may finish on
// another thread go through a helper that spins the main loop, while the outside tools run as
// child processes that are waited for. The fixture is made in main, after the application object
// and before the first measurement.
extern char** environ;

namespace {

constexpr int kFileCount = 500;
constexpr int kFileSize = 10 * 1024;  // 500 × 10 KiB = 5 MB

// The temporary folder must stay the first member: members are initialized in declaration order,
// and the three paths are built from it.
struct Fixture {
    QTemporaryDir work;
    QString pluginFolder = work.path() + "/bench-plugin";
    QString package = work.path() + "/bench.tavoplugin";
    QString bomb = work.path() + "/bomb.tavoplugin";

    Fixture() {
        makePluginFolder(
            work.path(), "bench-plugin",
            R"({"name": "Bench", "version": "1.0", "identifier": "com.example.bench", "script": "index.sh"})");
        writeFile(pluginFolder + "/index.sh", "echo '{}'");
        // Half text, half noise: compressible and incompressible files alike.
        QRandomGenerator random(42);
        // The fixed seed gives the same bytes in every run. File 37 is odd, so it holds noise, and
        // goes to data/17/file37.bin; the 500 files spread over 20 folders of 25.
        for (int i = 0; i < kFileCount; ++i) {
            QByteArray data(kFileSize, Qt::Uninitialized);
            for (char& byte : data) byte = i % 2 == 0 ? char('a' + random.bounded(26)) : char(random.bounded(256));
            writeFile(pluginFolder + QStringLiteral("/data/%1/file%2.bin").arg(i % 20).arg(i), data);
        }
        PackageArchive::pack(pluginFolder, QDir(pluginFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                             package);
        // One byte of data is declared as 2 << 30 = 2,147,483,648 bytes. The quint64 matters,
        // since that value does not fit in a 32-bit int.
        ZipBuilder(bomb)
            .file("config.json", "{}")
            .add({.name = "zeros", .data = "0", .declaredSize = quint64(2) << 30});
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Gives the child's exit code, or -1 if it could not be started or ended by a signal. Only
// standard output is discarded, so error messages still appear.
int spawnQuietly(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    // These pointers lead into the strings of the by-value parameter, which must stay unchanged
    // until the spawn.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the main loop until the sequence ends, wherever it delivers.
template <typename T>
bool awaitValue(const rx::Observable<T>& sequence) {
    // The flags are shared with the callbacks, so they stay valid however long the sequence keeps
    // those, and atomic because a callback may run on another thread.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    const auto end = [ended] {
        ended->store(true);
        postToMain([] {});  // wakes the loop below
    };
    // Errors and completion both end the wait, but only a value counts as success: a sequence that
    // completes empty gives false.
    sequence.subscribe([delivered](const T&) { delivered->store(true); }, [end](const VxError&) { end(); }, end);
    while (!ended->load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return delivered->load();
}

void BM_VerifyAndInstall(benchmark::State& state) {
    TempDatabase db;
    PluginService& service = PluginService::shared();
    for (auto _ : state) {
        // Made anew each round, so an earlier result cannot hide a failed verification. It is read
        // right after subscribing, which relies on the verification delivering before subscribe
        // returns.
        std::optional<VerifyInfo> info;
        service.verifyPluginArchive(QUrl::fromLocalFile(fixture().package)).subscribe([&](const VerifyInfo& verified) {
            info = verified;
        });
        if (!info || !awaitValue(service.copyAndInstallPlugin(info->pluginFolder, info->identifier)))
            state.SkipWithError("install failed");
        state.PauseTiming();  // the plugin's own run is not part of the install
        // Waiting here also keeps one round's run from overlapping the next install.
        service.runQueue().waitForDone();
        state.ResumeTiming();
    }
}

void BM_PlainUnzip(benchmark::State& state) {
    for (auto _ : state) {
        // A new folder each time means unzip never meets existing files. Creating and removing it
        // is part of the measured time.
        QTemporaryDir target;
        if (spawnQuietly({"unzip", "-q", fixture().package.toStdString(), "-d", target.path().toStdString()}) != 0)
            state.SkipWithError("unzip failed");
    }
}

void BM_BombRefused(benchmark::State& state) {
    for (auto _ : state) {
        bool refused = false;
        PluginService::shared()
            .verifyPluginArchive(QUrl::fromLocalFile(fixture().bomb))
            .subscribe([](const VerifyInfo&) {}, [&](const VxError&) { refused = true; });
        if (!refused) state.SkipWithError("the bomb was accepted");
    }
}

void BM_PlainUnzipList(benchmark::State& state) {
    for (auto _ : state) spawnQuietly({"unzip", "-l", fixture().bomb.toStdString()});
}

void BM_Export(benchmark::State& state) {
    TempDatabase db;
    PluginService& service = PluginService::shared();
    // Installs the plugin once, outside the timing, because the export looks it up by identifier.
    service.verifyPluginArchive(QUrl::fromLocalFile(fixture().package)).subscribe([&](const VerifyInfo& info) {
        awaitValue(service.copyAndInstallPlugin(info.pluginFolder, info.identifier));
    });
    service.runQueue().waitForDone();
    for (auto _ : state) {
        if (!awaitValue(service.exportPlugin("com.example.bench"))) state.SkipWithError("export failed");
    }
}

// Packing without the service around it, so the difference from the export shows what the service
// adds.
void BM_PackOnly(benchmark::State& state) {
    const QStringList entries = QDir(fixture().pluginFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (auto _ : state) {
        QTemporaryDir target;
        PackageArchive::pack(fixture().pluginFolder, entries, target.path() + "/p.zip");
    }
}

void BM_PlainZip(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir target;
        const QString zip = target.path() + "/plain.zip";
        // A shell is needed for the cd, which makes the archived names relative to the plugin
        // folder. The zip lies in another folder, so it does not pack itself.
        const std::string command =
            "cd '" + fixture().pluginFolder.toStdString() + "' && zip -qr '" + zip.toStdString() + "' .";
        if (spawnQuietly({"sh", "-c", command}) != 0) state.SkipWithError("zip failed");
    }
}

BENCHMARK(BM_VerifyAndInstall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainUnzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BombRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainUnzipList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainZip)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    // Must be set before the application object is constructed, as Qt picks its platform plugin
    // then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    fixture();  // made before any measurement
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
