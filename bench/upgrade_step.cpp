// The launch's upgrade step. A first install of the shipped plugins (unpack
// into staging, rename in, list, app info) against unpacking the same archive
// alone; a launch with nothing to do against writing the app-info record alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "Plugin/PackageArchive.h"
#include "Plugin/PreloadedPlugins.h"
#include "Service/AppInfo.h"
#include "Service/UpgradeStep.h"
#include "Service/VxApp.h"
#include "support/TestEnvironment.h"

namespace {

// The shipped archive as a file, for the plain unpacking.
QString archiveFile(const QTemporaryDir& work) {
    const QString path = work.path() + "/preloadedPlugins.zip";
    if (!QFile::exists(path)) QFile::copy(VxApp::kPreloadedPluginsArchive, path);
    return path;
}

void BM_FirstInstall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir profile;
        const QString plugins = profile.path() + "/plugins";
        QDir().mkpath(plugins);
        AppInfoStore store([&] { return std::optional(profile.path() + "/appInfo.dat"); });
        state.ResumeTiming();
        UpgradeStep({store, "1201",
                     [&] {
                         PreloadedPlugins::install({VxApp::kPreloadedPluginsArchive, plugins});
                     }})
            .run();
    }
}

void BM_UnpackOnly(benchmark::State& state) {
    QTemporaryDir work;
    const QString archive = archiveFile(work);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        state.ResumeTiming();
        PackageArchive::unpack(archive, folder.path());
    }
}

void BM_NothingToDo(benchmark::State& state) {
    QTemporaryDir profile;
    AppInfoStore store([&] { return std::optional(profile.path() + "/appInfo.dat"); });
    AppInfo info = AppInfo::makeNew();
    info.version = "1201";
    store.setAppInfo(info);
    for (auto _ : state) UpgradeStep({store, "1201", [] {}}).run();
}

void BM_WriteAppInfoOnly(benchmark::State& state) {
    QTemporaryDir profile;
    const AppInfo info = AppInfo::makeNew();
    for (auto _ : state) benchmark::DoNotOptimize(writeAppInfo(info, profile.path() + "/appInfo.dat"));
}

}  // namespace

BENCHMARK(BM_FirstInstall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NothingToDo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteAppInfoOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    TestEnvironment environment;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    VxApp::shared();  // the logger, at its usual level
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
