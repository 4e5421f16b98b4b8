#include "Plugin/JSEngine/ScriptGate.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cmath>

#include "Platform/ProcessMemory.h"
#include "Plugin/JSEngine/ScriptValue.h"

// Exported by JavaScriptCore without a public header.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef context, void* data);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback, void* data);
JS_EXPORT JSObjectRef JSGetMemoryUsageStatistics(JSContextRef context);
}

namespace {

using Clock = std::chrono::steady_clock;

// How much CPU time of one entry into the engine passes between the watchdog's looks. Not 0:
// JavaScriptCore then fires its next look while the script's thread still handles the last one,
// which races inside its trap handling and aborts the process (and a busy loop runs at half
// speed). JavaScriptCore starts this wait anew at each entry, which every promise job is, so a
// storm of short jobs is never looked at: JSPluginCenter finds it overdue like native work.
constexpr double kWatchdogWaitSeconds = 0.1;
// Reading an engine's heap walks all its cells, which costs more than a small call itself, so
// it is read only when there is reason to: the process grew this much since the engine's last
// reading (a heap cannot pass its bound without that, unless it takes over memory another part
// of the process gave back at the same time), or that reading is this old.
constexpr std::int64_t kReadAfterGrowthBytes = std::int64_t(32) << 20;
// Once the process holds this much, scripts allocating at full speed pass a memory bound within
// a few looks, and several of them by more than a reading's lag each: the watchdog looks five
// times as often and a heap is read after a quarter of the growth, so the bounds act on fresh
// readings.
constexpr std::int64_t kNearBoundBytes = ScriptLimits::heapBytes / 2;
constexpr double kWatchdogWaitNearBoundSeconds = 0.02;
constexpr std::int64_t kReadNearBoundAfterGrowthBytes = kReadAfterGrowthBytes / 4;
constexpr auto kReadAfter = std::chrono::seconds(30);
constexpr auto kResidentReadInterval = std::chrono::milliseconds(50);

// The gate the calling thread is inside, innermost first.
thread_local ScriptGate* currentGate = nullptr;
double cpuSeconds(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return 0;
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double threadCpuSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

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
    const double wait = residentBytes() >= kNearBoundBytes ? kWatchdogWaitNearBoundSeconds : kWatchdogWaitSeconds;
    JSContextGroupSetExecutionTimeLimit(group_, wait, &ScriptGate::shouldTerminate, this);
}

void ScriptGate::requestStop() {
    Clock::rep never = 0;
    stopRequestedAt_.compare_exchange_strong(never, Clock::now().time_since_epoch().count());
    stopRequested_ = true;
    answerReadings();
}

bool ScriptGate::stuckSinceStop(Clock::duration atLeast) const {
    const Clock::rep at = stopRequestedAt_;
    return inCall_ && at != 0 && Clock::now() - Clock::time_point(Clock::duration(at)) >= atLeast;
}

bool ScriptGate::busyElsewhere() {
    if (!entry_.try_lock()) return true;
    entry_.unlock();
    return false;
}

bool ScriptGate::stopCurrentCallIfOverdue() {
    ScriptGate* gate = currentGate;
    if (gate == nullptr || !gate->overdue()) return false;
    if (gate->stop_ == Stop::none) gate->stop_ = gate->stopRequested_ ? Stop::requested : Stop::timeLimit;
    return true;
}

bool ScriptGate::shouldTerminate(JSContextRef, void* gate) { return static_cast<ScriptGate*>(gate)->shouldTerminate(); }

bool ScriptGate::shouldTerminate() {
    // Runs on the thread inside the script, which owns the fields below.
    if (stop_ == Stop::none) {
        if (stopRequested_) {
            stop_ = Stop::requested;
        } else if (overdue()) {
            stop_ = Stop::timeLimit;
        } else if (holdsTooMuch()) {
            stop_ = Stop::heapLimit;
        }
    }
    // The watchdog asks once per arming. Armed again after a stop too: native code that caught
    // the ending and runs the script once more is ended again.
    armWatchdog();
    return stop_ != Stop::none;
}

double ScriptGate::usedSeconds() const { return threadCpuSeconds() - cpuStart_; }

bool ScriptGate::overdue() const {
    if (stopRequested_ || stop_ != Stop::none) return true;
    // A thread's processor time never runs ahead of the clock, and reading it takes a system call,
    // which native methods would make at each conversion: it is read only once the call could
    // have used up its limit.
    if (std::chrono::duration<double>(Clock::now() - enteredAt_).count() < callLimit_) return false;
    return usedSeconds() >= callLimit_;
}

bool ScriptGate::overdueOnItsThread(double pastLimitSeconds) const {
    // Reading another thread's clock takes a system call; most engines are between calls.
    if (!inCall_) return false;
    const clockid_t clock = clock_;
    const double start = cpuStart_;
    const double limit = callLimit_ + pastLimitSeconds;
    const double used = cpuSeconds(clock) - start;
    // Read from another thread: only when the same call still runs, none having entered meanwhile.
    return inCall_ && clock == clock_ && start == cpuStart_ && used >= limit;
}

bool ScriptGate::enter(double limitSeconds, Share share) {
    if (stopRequested_) return false;
    entry_.lock();
    if (depth_++ > 0) return true;
    owner_ = std::this_thread::get_id();
    outer_ = std::exchange(currentGate, this);
    // Calls of one plugin may run on different threads of the pool, one at a time.
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) == 0) clock_ = clock;
    enteredAt_ = Clock::now();
    cpuStart_ = threadCpuSeconds();
    callLimit_ = limitSeconds;
    share_ = share;
    inCall_ = true;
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
        inCall_ = false;
        stop = std::exchange(stop_, Stop::none);
        const double spent = usedSeconds();
        // The watchdog cannot end native code (a large typed array filled or sorted): a call that
        // ran over its limit there, and returned before the watchdog looked again, is stopped as
        // it leaves.
        if (stop == Stop::none && !stopRequested_ && spent >= callLimit_) stop = Stop::timeLimit;
        // What the call left behind counts now, not at the plugin's next call, which may never come.
        if (stop == Stop::none && holdsTooMuch()) stop = Stop::heapLimit;
        if (stop == Stop::none && share_ == Share::counted && hooks_.spent &&
            hooks_.spent(std::chrono::nanoseconds(std::int64_t(spent * 1e9))))
            stop = Stop::busyLimit;
        currentGate = std::exchange(outer_, nullptr);
        owner_ = std::thread::id();
    }
    entry_.unlock();
    if (stop == Stop::none) return;
    // Told first: whoever sees the engine stopped finds its reason logged.
    if (hooks_.stopped) hooks_.stopped(stop);
    requestStop();
}

void ScriptGate::holdNative(std::int64_t bytes) {
    nativeBytes_ += bytes;
    if (bytes > 0 && hooks_.grew) hooks_.grew();
}

bool ScriptGate::holdsTooMuch() {
    if (context_ == nullptr) return false;
    const std::int64_t resident = residentBytes();
    residentAtReading_ = std::min(residentAtReading_, resident);  // growth counts from the lowest point
    const std::int64_t readAfter = resident >= kNearBoundBytes ? kReadNearBoundAfterGrowthBytes : kReadAfterGrowthBytes;
    if (readRequested_ || resident - residentAtReading_ >= readAfter || Clock::now() - readAt_ >= kReadAfter) {
        readAndAnswer();
    }
    return held() > ScriptLimits::heapBytes;
}

void ScriptGate::readAndAnswer() {
    const std::int64_t before = heldBytes_;
    readHeap();
    answerReadings();
    if (heldBytes_ > before && hooks_.grew) hooks_.grew();
}

void ScriptGate::readHeapIfAsked() {
    if (readRequested_) readAndAnswer();
}

void ScriptGate::requestReading(std::function<void()> read) {
    {
        std::lock_guard guard(readersLock_);
        readers_.push_back(std::move(read));
        readRequested_ = true;
    }
    if (stopRequested_) answerReadings();
}

void ScriptGate::answerReadings() {
    std::vector<std::function<void()>> readers;
    {
        std::lock_guard guard(readersLock_);
        readers.swap(readers_);
        readRequested_ = false;
    }
    for (const auto& read : readers) read();
}

void ScriptGate::readHeap() {
    if (context_ == nullptr) return;
    heldBytes_ = heapBytes(context_);
    residentAtReading_ = residentBytes();
    readAt_ = Clock::now();
}

ScriptGate::Entry::Entry(ScriptGate& gate, double limitSeconds, Share share)
    : gate_(gate), entered_(gate.enter(limitSeconds, share)) {}

ScriptGate::Entry::~Entry() {
    if (entered_) gate_.leave();
}
