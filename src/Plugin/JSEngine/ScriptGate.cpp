#include "Plugin/JSEngine/ScriptGate.h"

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/MainThread.h"

// Exported by JavaScriptCore without a public header.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef context, void* data);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback, void* data);
JS_EXPORT JSObjectRef JSGetMemoryUsageStatistics(JSContextRef context);
}

namespace {

// How often the watchdog asks, in CPU seconds of the thread running the script.
constexpr double kWatchdogPeriodSeconds = 0.1;
// The process growth that makes the next engine entered count its heap.
constexpr std::int64_t kAuditGrowthBytes = std::int64_t(256) << 20;
constexpr auto kResidentReadInterval = std::chrono::milliseconds(100);

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

std::int64_t residentBytes() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(file, "%lld %lld", &size, &resident);
    std::fclose(file);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// The process's resident size, read at most every 100 ms, and what it was at the last heap audit.
struct ResidentWatch {
    std::mutex lock;
    std::chrono::steady_clock::time_point readAt;
    std::int64_t resident = 0;
    std::int64_t audited = 0;

    std::int64_t recent() {
        std::lock_guard guard(lock);
        return refresh();
    }

    // True once the process grew enough since the last audit; the caller audits.
    bool auditDue() {
        std::lock_guard guard(lock);
        refresh();
        if (audited == 0) audited = resident;
        if (resident - audited < kAuditGrowthBytes) return false;
        audited = resident;
        return true;
    }

  private:
    std::int64_t refresh() {
        const auto now = std::chrono::steady_clock::now();
        if (now - readAt >= kResidentReadInterval) {
            readAt = now;
            resident = residentBytes();
        }
        return resident;
    }
};

ResidentWatch& residentWatch() {
    static ResidentWatch watch;
    return watch;
}

double numberProperty(JSContextRef context, JSObjectRef object, const char* name) {
    JSValueRef ignored = nullptr;
    const double value =
        JSValueToNumber(context, script::property(context, object, QString::fromLatin1(name), &ignored), nullptr);
    return std::isfinite(value) ? value : 0;
}

}  // namespace

void ScriptGate::watch(JSContextGroupRef group, JSGlobalContextRef context) {
    group_ = group;
    context_ = context;
    armWatchdog();
}

void ScriptGate::armWatchdog() {
    JSContextGroupSetExecutionTimeLimit(group_, kWatchdogPeriodSeconds, &ScriptGate::shouldTerminate, this);
}

bool ScriptGate::busyElsewhere() {
    if (!entry_.try_lock()) return true;
    entry_.unlock();
    return false;
}

bool ScriptGate::shouldTerminate(JSContextRef, void* gate) { return static_cast<ScriptGate*>(gate)->shouldTerminate(); }

bool ScriptGate::shouldTerminate() {
    // Runs on the thread inside the script, which owns the fields below.
    if (stopRequested_) {
        stop_ = Stop::requested;
    } else if (threadCpuSeconds() - cpuStart_ >= cpuLimit_) {
        stop_ = Stop::timeLimit;
    } else if (residentBytes() - residentStart_ > ScriptLimits::heapBytes) {
        stop_ = Stop::heapLimit;
    }
    if (stop_ != Stop::none) return true;
    armWatchdog();  // the watchdog asks once per arming
    return false;
}

bool ScriptGate::enter() {
    if (stopRequested_) return false;
    if (isMainThread()) {
        if (!entry_.try_lock()) return false;
    } else {
        entry_.lock();
    }
    if (depth_++ > 0) return true;
    if (stopRequested_ || heapTooLarge()) {
        leave();
        return false;
    }
    cpuStart_ = threadCpuSeconds();
    cpuLimit_ = isMainThread() ? ScriptLimits::mainThreadSeconds : ScriptLimits::workerSeconds;
    residentStart_ = residentWatch().recent();
    stop_ = Stop::none;
    return true;
}

void ScriptGate::leave() {
    const Stop stop = --depth_ == 0 ? std::exchange(stop_, Stop::none) : Stop::none;
    entry_.unlock();
    if (stop == Stop::none) return;
    stopRequested_ = true;
    if (stopped_) stopped_(stop);
}

bool ScriptGate::heapTooLarge() {
    if (context_ == nullptr || !residentWatch().auditDue()) return false;
    JSObjectRef statistics = JSGetMemoryUsageStatistics(context_);
    if (statistics == nullptr) return false;
    const double held =
        numberProperty(context_, statistics, "heapSize") + numberProperty(context_, statistics, "extraMemorySize");
    if (held <= double(ScriptLimits::heapBytes)) return false;
    stop_ = Stop::heapLimit;
    return true;
}

ScriptGate::Entry::Entry(ScriptGate& gate) : gate_(gate), entered_(gate.enter()) {}

ScriptGate::Entry::~Entry() {
    if (entered_) gate_.leave();
}
