#include "Plugin/JSEngine/ScriptGate.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "Platform/ProcessMemory.h"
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

using Clock = std::chrono::steady_clock;

// How often the watchdog asks while a script runs.
constexpr double kWatchdogPeriodSeconds = 0.1;
// Reading an engine's heap walks all its cells, which costs more than a small call itself, so
// it is read only when there is reason to: the process grew this much since the engine's last
// reading (a heap cannot pass its bound without that, unless it takes over memory another part
// of the process gave back at the same time), or that reading is this old.
constexpr std::int64_t kReadAfterGrowthBytes = std::int64_t(32) << 20;
constexpr auto kReadAfter = std::chrono::seconds(30);
constexpr auto kResidentReadInterval = std::chrono::milliseconds(50);

// The gate the calling thread is inside, innermost first.
thread_local ScriptGate* currentGate = nullptr;
// Native methods the calling thread is inside: only the outermost one's waiting counts.
thread_local int nativeDepth = 0;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The process's resident size, read at most every 50 ms: only a hint of when to read a heap.
std::int64_t residentBytes() {
    static std::mutex lock;
    static Clock::time_point readAt;
    static std::int64_t resident = 0;
    std::lock_guard guard(lock);
    const auto now = Clock::now();
    if (now - readAt >= kResidentReadInterval) {
        readAt = now;
        resident = processResidentBytes();
    }
    return resident;
}

double numberProperty(JSContextRef context, JSObjectRef object, const char* name) {
    JSValueRef ignored = nullptr;
    const double value =
        JSValueToNumber(context, script::property(context, object, QString::fromLatin1(name), &ignored), nullptr);
    return std::isfinite(value) ? value : 0;
}

// What the engine's virtual machine holds: its heap's capacity, with the memory it was told
// its objects own (array buffers among them). "heapSize" would leave out what was allocated
// since the last collection, which can be as much again as the heap before it.
std::int64_t heapBytes(JSGlobalContextRef context) {
    JSObjectRef statistics = JSGetMemoryUsageStatistics(context);
    if (statistics == nullptr) return 0;
    return std::int64_t(numberProperty(context, statistics, "heapCapacity"));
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

bool ScriptGate::threadInsideAnyScript() { return currentGate != nullptr; }

bool ScriptGate::stopCurrentCallIfOverdue() {
    ScriptGate* gate = currentGate;
    if (gate == nullptr || !gate->overdue()) return false;
    if (gate->stop_ == Stop::none) gate->stop_ = gate->stopRequested_ ? Stop::requested : Stop::timeLimit;
    return true;
}

bool ScriptGate::shouldTerminate(JSContextRef, void* gate) { return static_cast<ScriptGate*>(gate)->shouldTerminate(); }

bool ScriptGate::shouldTerminate() {
    // Runs on the thread inside the script, which owns the fields below.
    if (stopRequested_) {
        stop_ = Stop::requested;
    } else if (overdue()) {
        stop_ = Stop::timeLimit;
    } else if (holdsTooMuch()) {
        stop_ = Stop::heapLimit;
    }
    if (stop_ != Stop::none) return true;
    armWatchdog();  // the watchdog asks once per arming
    return false;
}

double ScriptGate::usedSeconds() const { return threadCpuSeconds() - cpuStart_ + nativeWaitSeconds_; }

double ScriptGate::limitSeconds() const {
    return onMainThread_ ? ScriptLimits::mainThreadSeconds : ScriptLimits::workerSeconds;
}

bool ScriptGate::overdue() const { return stopRequested_ || stop_ != Stop::none || usedSeconds() >= limitSeconds(); }

bool ScriptGate::enter() {
    if (stopRequested_) return false;
    const bool mainThread = isMainThread();
    if (mainThread) {
        if (!entry_.try_lock()) return false;
    } else {
        entry_.lock();
    }
    if (depth_++ > 0) return true;
    owner_ = std::this_thread::get_id();
    outer_ = std::exchange(currentGate, this);
    onMainThread_ = mainThread;
    enteredAt_ = Clock::now();
    cpuStart_ = threadCpuSeconds();
    nativeWaitSeconds_ = 0;
    stop_ = Stop::none;
    if (stopRequested_) {
        leave();
        return false;
    }
    if (holdsTooMuch()) {
        stop_ = Stop::heapLimit;
        leave();
        return false;
    }
    return true;
}

void ScriptGate::leave() {
    const bool outermost = --depth_ == 0;
    Stop stop = Stop::none;
    if (outermost) {
        stop = std::exchange(stop_, Stop::none);
        // The watchdog cannot end native code (a JSON.stringify of a large value): a call whose processor
        // time ran over its limit there, and that returned before the watchdog looked again, is stopped
        // as it leaves. What its native methods waited (a disk slow under the application's own log
        // lines) counts only while the script goes on.
        if (stop == Stop::none && !stopRequested_ && threadCpuSeconds() - cpuStart_ >= limitSeconds())
            stop = Stop::timeLimit;
        // What the call left behind counts now, not at the plugin's next call, which may never come.
        if (stop == Stop::none && holdsTooMuch()) stop = Stop::heapLimit;
        // Counted in wall time: on a loaded machine the thread gets less processor time, but what
        // the other plugins and the windows wait for is the wall time the call held the main thread.
        if (stop == Stop::none && onMainThread_ && hooks_.heldMainThread &&
            hooks_.heldMainThread(Clock::now() - enteredAt_))
            stop = Stop::busyLimit;
        currentGate = std::exchange(outer_, nullptr);
        owner_ = std::thread::id();
    }
    const bool freedByWorker = outermost && !onMainThread_;
    entry_.unlock();
    if (freedByWorker && hooks_.freed) hooks_.freed();
    if (stop == Stop::none) return;
    stopRequested_ = true;
    if (hooks_.stopped) hooks_.stopped(stop);
}

void ScriptGate::holdNative(std::int64_t bytes) {
    nativeBytes_ += bytes;
    if (bytes > 0 && hooks_.grew) hooks_.grew();
}

bool ScriptGate::holdsTooMuch() {
    if (context_ == nullptr) return false;
    const std::int64_t resident = residentBytes();
    residentAtReading_ = std::min(residentAtReading_, resident);  // growth counts from the lowest point
    if (readRequested_.exchange(false) || resident - residentAtReading_ >= kReadAfterGrowthBytes ||
        Clock::now() - readAt_ >= kReadAfter) {
        const std::int64_t before = heldBytes_;
        readHeap();
        if (heldBytes_ > before && hooks_.grew) hooks_.grew();
    }
    return held() > ScriptLimits::heapBytes;
}

void ScriptGate::readHeap() {
    if (context_ == nullptr) return;
    heldBytes_ = heapBytes(context_);
    residentAtReading_ = residentBytes();
    readAt_ = Clock::now();
}

ScriptGate::NativeWork::NativeWork()
    : gate_(nativeDepth++ == 0 && currentGate != nullptr && currentGate->onMainThread_ ? currentGate : nullptr) {
    if (gate_ == nullptr) return;
    wallStart_ = Clock::now();
    cpuStart_ = threadCpuSeconds();
}

ScriptGate::NativeWork::~NativeWork() {
    --nativeDepth;
    if (gate_ == nullptr) return;
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart_).count();
    gate_->nativeWaitSeconds_ += std::max(0.0, wall - (threadCpuSeconds() - cpuStart_));
}

ScriptGate::Entry::Entry(ScriptGate& gate) : gate_(gate), entered_(gate.enter()) {}

ScriptGate::Entry::~Entry() {
    if (entered_) gate_.leave();
}
