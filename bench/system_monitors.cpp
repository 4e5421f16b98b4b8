// The samplers behind the os and pm modules. Targets: each sample (readings,
// deltas and the report) well under 0.3 ms, also with 64 processors; one read
// of the battery from UPower under 1 ms; every sampler once a second costs
// under 1 % of a core. Baseline: reading one small kernel file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QProcess>
#include <chrono>

#include "Platform/IOPMService.h"
#include "Platform/MachHost.h"
#include "Platform/MenuMeterNetStats.h"
#include "Platform/SysConfService.h"
#include "Util/NotificationCenter.h"
#include "support/PrivateBus.h"
#include "support/SystemRoot.h"

namespace {

QByteArray manyProcessors(int count) {
    QByteArray text = "cpu  0 0 0 0 0 0 0 0 0 0\n";
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("cpu%1 %2 120 %3 8812345 2345 0 345 0 0 0\n")
                    .arg(i)
                    .arg(123456 + i)
                    .arg(45678 + i)
                    .toLatin1();
    }
    return text;
}

void BM_Baseline_ReadUptime(benchmark::State& state) {
    const SystemFiles files;
    for (auto _ : state) benchmark::DoNotOptimize(files.read(QStringLiteral("/proc/uptime")));
}
BENCHMARK(BM_Baseline_ReadUptime)->Unit(benchmark::kMicrosecond);

// Two readings and the usage between them, serialised: what one request costs.
void cpuSample(benchmark::State& state, const MachHost& host) {
    for (auto _ : state) {
        const auto first = host.cpuUsageTick();
        const auto second = host.cpuUsageTick();
        benchmark::DoNotOptimize(
            QJsonDocument(cpuUsageBetween(*first, *second).toJson()).toJson(QJsonDocument::Compact));
    }
}

void BM_CPUSample_ThisMachine(benchmark::State& state) { cpuSample(state, MachHost()); }
BENCHMARK(BM_CPUSample_ThisMachine)->Unit(benchmark::kMicrosecond);

void BM_CPUSample_64Processors(benchmark::State& state) {
    SystemRoot root;
    root.write("/proc/stat", manyProcessors(64));
    cpuSample(state, MachHost(root.files()));
}
BENCHMARK(BM_CPUSample_64Processors)->Unit(benchmark::kMicrosecond);

// One reading alone: the part taken on the script's thread when a request arrives.
void BM_CPUReading_64Processors(benchmark::State& state) {
    SystemRoot root;
    root.write("/proc/stat", manyProcessors(64));
    const MachHost host(root.files());
    for (auto _ : state) benchmark::DoNotOptimize(host.cpuUsageTick());
}
BENCHMARK(BM_CPUReading_64Processors)->Unit(benchmark::kMicrosecond);

void BM_MemorySample(benchmark::State& state) {
    const MachHost host;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QJsonDocument(*memoryReport(host.memoryStats())).toJson(QJsonDocument::Indented));
    }
}
BENCHMARK(BM_MemorySample)->Unit(benchmark::kMicrosecond);

// The second reading and the report of the primary interface (or of any, without one).
void BM_NetSample(benchmark::State& state) {
    MenuMeterNetStats sampler;
    const QString primary = SysConfService().primaryInterfaceName();
    for (auto _ : state) {
        const auto reading = sampler.netStatsForInterval(1.0);
        const InterfaceEntry entry = reading->value(primary.isEmpty() ? reading->keys().value(0) : primary);
        benchmark::DoNotOptimize(QJsonDocument(entry.report()).toJson(QJsonDocument::Indented));
    }
}
BENCHMARK(BM_NetSample)->Unit(benchmark::kMicrosecond);

// UPower is a stand-in on a private bus, in a process of its own as the daemon is.
// Each run has a bus of its own, so the client's connection goes with it.
struct UPowerStandIn {
    PrivateBus bus;
    QProcess process;
    const QString connectionName = QStringLiteral("bench-%1").arg(++runs);
    static inline int runs = 0;

    QDBusConnection client() const { return QDBusConnection::connectToBus(bus.address(), connectionName); }
    UPowerStandIn() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/fake-upower"), {});
        process.waitForReadyRead(5000);
    }
    ~UPowerStandIn() {
        QDBusConnection::disconnectFromBus(connectionName);
        process.terminate();
        process.waitForFinished(2000);
    }
};

// The main source as the pm module reads it: asked, then the answer awaited in the event loop.
std::optional<QVariantMap> readBattery(IOPMService& service) {
    std::optional<QVariantMap> info;
    QEventLoop loop;
    service.batteryInfo([&](std::optional<QVariantMap> answer) {
        info = std::move(answer);
        loop.quit();
    });
    loop.exec();
    return info;
}

void BM_UPowerBatteryRead(benchmark::State& state) {
    UPowerStandIn upower;
    NotificationCenter notifications;
    IOPMService service(notifications, upower.client());
    if (!readBattery(service)) state.SkipWithError("no stand-in UPower (build fake-upower)");
    for (auto _ : state) benchmark::DoNotOptimize(readBattery(service));
}
BENCHMARK(BM_UPowerBatteryRead)->Unit(benchmark::kMicrosecond);

// Every sampler once, as a plugin polling all of them each second would; the
// counter is the share of one core that costs at 1 Hz.
void BM_AllSamplersAtOneHertz(benchmark::State& state) {
    UPowerStandIn upower;
    NotificationCenter notifications;
    IOPMService service(notifications, upower.client());
    if (!readBattery(service)) state.SkipWithError("no stand-in UPower (build fake-upower)");
    const MachHost host;
    MenuMeterNetStats sampler;
    auto previous = host.cpuUsageTick();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto ticks = host.cpuUsageTick();
        benchmark::DoNotOptimize(cpuUsageBetween(*previous, *ticks).toJson());
        previous = ticks;
        benchmark::DoNotOptimize(memoryReport(host.memoryStats()));
        benchmark::DoNotOptimize(sampler.netStatsForInterval(1.0));
        benchmark::DoNotOptimize(readBattery(service));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["percentOfCoreAt1Hz"] = seconds / double(state.iterations()) * 100.0;
}
BENCHMARK(BM_AllSamplersAtOneHertz)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
