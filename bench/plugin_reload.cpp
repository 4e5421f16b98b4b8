// The full reload of 200 plugin folders (folders read into rows in one
// transaction, stale rows dropped, list published, enabled plugins queued), and
// what a child-process run costs beyond the program it starts.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <QGuiApplication>
#include <semaphore>

#include "Service/PluginService.h"
#include "Service/ScriptRunner.h"
#include "Util/Path.h"
#include "support/BenchPluginFolders.h"
#include "support/TempDatabase.h"
#include "support/TestEnvironment.h"

extern char** environ;

namespace {

constexpr int kPluginCount = 200;

bool reloadAll() {
    bool delivered = false;
    PluginService::shared().reloadAllPluginsAndRun().subscribe([&](const bool& value) { delivered = value; });
    return delivered;
}

// Stored rows, disabled, so that the measured reloads queue no runs. The
// plugins are empty shell scripts: the first reload runs each once.
void BM_ReloadAll200Plugins(benchmark::State& state) {
    TempDatabase db;
    makeBenchPluginFolders(Path::plugins().string(), kPluginCount, "index.sh");
    reloadAll();
    PluginService::shared().runQueue().waitForDone();
    WPlugin disabled;
    if (!WPlugin::update(disabled, {"enabled"})) state.SkipWithError("rows could not be disabled");
    for (auto _ : state) {
        if (!reloadAll()) state.SkipWithError("reload failed");
    }
}

// The program alone: spawned and waited for, nothing read.
void BM_SpawnBashTrue(benchmark::State& state) {
    char bash[] = "/bin/bash";
    char dashC[] = "-c";
    char command[] = "true";
    char* argv[] = {bash, dashC, command, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, bash, nullptr, nullptr, argv, environ) != 0) state.SkipWithError("spawn failed");
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

// The same program through the shell runner: environment, process group, both
// pipes read on the children's thread, and the result handed back from there.
void BM_ShellRunnerTrue(benchmark::State& state) {
    const ScriptRunner::Run run = ScriptRunner::shell({"true"}, std::nullopt, {}, 0);
    std::counting_semaphore<> ended(0);  // outlives every run's last call into it
    for (auto _ : state) {
        run.subscribe([](const std::optional<QString>& output) { benchmark::DoNotOptimize(output); },
                      [&ended](const VxError&) { ended.release(); }, [&ended] { ended.release(); });
        ended.acquire();
    }
}

BENCHMARK(BM_ReloadAll200Plugins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpawnBashTrue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellRunnerTrue)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
