#include "Plugin/JSEngine/ScriptPool.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "Util/HostThreads.h"

namespace {

// Read once: the count is read from the system each time it is asked for.
const int kProcessors = std::max(1, int(std::thread::hardware_concurrency()));

thread_local bool retiring = false;

// Semaphore waits end early when a signal arrives (the engine suspends threads by signal).
void waitFor(sem_t& semaphore) {
    while (sem_wait(&semaphore) != 0 && errno == EINTR) {
    }
}

// False at the deadline.
bool waitFor(sem_t& semaphore, std::chrono::steady_clock::time_point deadline) {
    const auto since = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const timespec until{.tv_sec = time_t(seconds.count()),
                         .tv_nsec = long(std::chrono::nanoseconds(since - seconds).count())};
    for (;;) {
        if (sem_clockwait(&semaphore, CLOCK_MONOTONIC, &until) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

struct ScriptPool::Handed {
    std::shared_ptr<Strand> strand;
    Handed* next = nullptr;
};

struct ScriptPool::Worker {
    Worker() { sem_init(&wakes, 0, 0); }
    std::atomic<bool> idle = false;           // asleep and not yet claimed by a waker
    std::atomic<Handed*> handed = nullptr;    // what its waker gave it
    std::atomic<Clock::rep> callStarted = 0;  // while in a call
    sem_t wakes;
    bool used = false;  // under lock_: a thread runs in this slot
};

ScriptPool& ScriptPool::shared() {
    // Never destroyed: a thread stuck in a call may outlive the statics.
    static auto* pool = new ScriptPool;
    return *pool;
}

void ScriptPool::retireThisThread() { retiring = true; }

int ScriptPool::maxThreads() { return std::max(64, 8 * kProcessors); }

ScriptPool::ScriptPool() : maxThreads_(maxThreads()), workers_(std::make_unique<Worker[]>(maxThreads_)) {
    sem_init(&watchWakes_, 0, 0);
}

void ScriptPool::opened() {
    ++open_;
    if (watching_.exchange(true)) return;
    ++threads_;
    // Not counted with the threads the end waits for: it lives while any strand is open, which
    // a stuck plugin keeps open, runs no script and touches only the pool, which is never
    // destroyed. The threads it starts are counted.
    std::thread watcher([this] { watch(); });
    pthread_setname_np(watcher.native_handle(), "script watch");
    watcher.detach();
}

void ScriptPool::closed() {
    // The watch ends the idle threads once none is open.
    if (--open_ == 0) callWatch();
}

void ScriptPool::ready(std::shared_ptr<Strand> strand) {
    const int last = strand->lastWorker_;
    auto* handed = new Handed{std::move(strand)};
    // An awake first thread takes it after its call, or the watch wakes one for it.
    if (firstAwake_ == 0) {
        if (last >= 0 && wake(last, handed)) return;
        if (wakeFirst(handed)) return;
    }
    // Read by the watch only for strands that wait: a thread woken for it needs no clock.
    handed->strand->waitingSince_ = Clock::now().time_since_epoch().count();
    handed->next = handed_.load();
    while (!handed_.compare_exchange_weak(handed->next, handed)) {
    }
    // A thread going idle meanwhile is seen by the watch: threads go idle under lock_.
    callWatch();
}

bool ScriptPool::wake(int slot, Handed* handed) {
    Worker& worker = workers_[slot];
    if (!worker.idle.exchange(false)) return false;
    if (slot < kProcessors) ++firstAwake_;
    worker.handed = handed;
    sem_post(&worker.wakes);
    return true;
}

bool ScriptPool::wakeFirst(Handed* handed) {
    const int first = std::min(slotsUsed_.load(), kProcessors);
    for (int slot = 0; slot < first; ++slot) {
        if (wake(slot, handed)) return true;
    }
    return false;
}

void ScriptPool::callWatch() {
    // A watch waiting for a hold to be over looks by itself when it could be; else one wake for
    // however many calls came before it looked.
    if (!watchLooksAgain_ && !watchCalled_.exchange(true)) sem_post(&watchWakes_);
}

int ScriptPool::threads() const { return threads_; }

int ScriptPool::threadsStarted() const { return started_; }

void ScriptPool::takeHanded() {
    Handed* newestFirst = handed_.exchange(nullptr);
    Handed* oldestFirst = nullptr;
    while (newestFirst != nullptr)
        oldestFirst = std::exchange(newestFirst, std::exchange(newestFirst->next, oldestFirst));
    while (oldestFirst != nullptr) {
        std::unique_ptr<Handed> handed(std::exchange(oldestFirst, oldestFirst->next));
        queueFor(*handed->strand).push_back(std::move(handed->strand));
    }
}

void ScriptPool::queue(std::shared_ptr<Strand> strand) {
    strand->waitingSince_ = Clock::now().time_since_epoch().count();
    queueFor(*strand).push_back(std::move(strand));
}

ScriptPool::Clock::time_point ScriptPool::oldestWaiting() const {
    Clock::rep oldest = Clock::time_point::max().time_since_epoch().count();
    for (const auto* waiting : {&quick_, &slow_}) {
        if (!waiting->empty()) oldest = std::min(oldest, waiting->front()->waitingSince_.load());
    }
    return Clock::time_point(Clock::duration(oldest));
}

std::deque<std::shared_ptr<ScriptPool::Strand>>& ScriptPool::queueFor(const Strand& strand) {
    return strand.ranLong_ ? slow_ : quick_;
}

std::shared_ptr<ScriptPool::Strand> ScriptPool::nextWaiting() {
    std::deque<std::shared_ptr<Strand>>& from = quick_.empty() ? slow_ : quick_;
    if (from.empty()) return nullptr;
    std::shared_ptr<Strand> strand = std::move(from.front());
    from.pop_front();
    return strand;
}

void ScriptPool::work(int slot) {
    Worker& self = workers_[slot];
    std::unique_lock guard(lock_);
    --starting_;
    for (;;) {
        takeHanded();
        // Threads past the first ones take strands only while those are held.
        std::shared_ptr<Strand> strand = slot < kProcessors || held_ ? nextWaiting() : nullptr;
        if (!strand) {
            if (open_ == 0) {
                if (slot < kProcessors) --firstAwake_;
                break;
            }
            if (!sleep(self, guard)) break;
            std::unique_ptr<Handed> handed(self.handed.exchange(nullptr));
            if (!handed) continue;
            strand = std::move(handed->strand);
        }
        guard.unlock();
        const bool stays = run(self, slot, std::move(strand));
        guard.lock();
        if (!stays) {
            if (slot < kProcessors) --firstAwake_;
            break;
        }
    }
    self.used = false;
    --workerCount_;
    --threads_;
    // A strand it left behind is started anew, or its slot is free again for one.
    if (retiring) callWatch();
}

bool ScriptPool::run(Worker& self, int slot, std::shared_ptr<Strand> strand) {
    // Threads past one per processor are for times when those are held: a strand that went
    // back to one would keep it, and a plugin's thread is what the pool was made to save.
    strand->lastWorker_ = slot < kProcessors ? slot : -1;
    for (;;) {
        const Clock::time_point start = Clock::now();
        self.callStarted = start.time_since_epoch().count();
        const bool more = strand->runOne();
        self.callStarted = 0;
        // Read first: a store on every call would pass the flag's cache line between the threads.
        if (slot < kProcessors && held_) held_ = false;
        strand->ranLong_ = Clock::now() - start >= kRanLong;
        if (!more) return !retiring;  // what the strand holds goes outside the lock
        std::lock_guard guard(lock_);
        takeHanded();
        // Behind the strands that wait; it goes on here when none does.
        if (!retiring && !anyWaiting()) continue;
        queue(std::move(strand));
        return !retiring;
    }
}

bool ScriptPool::sleep(Worker& self, std::unique_lock<std::mutex>& guard) {
    const bool first = &self - workers_.get() < kProcessors;
    if (first) --firstAwake_;
    self.idle = true;
    guard.unlock();
    const Clock::duration idleEnd = first ? Clock::duration(kIdleEnd) : Clock::duration(kHeldThreadIdleEnd);
    bool woken = waitFor(self.wakes, Clock::now() + idleEnd);
    // Claimed by a waker just as the wait ended: its post follows.
    if (!woken && !self.idle.exchange(false)) {
        waitFor(self.wakes);
        woken = true;
    }
    guard.lock();
    return woken;
}

void ScriptPool::watch() {
    std::unique_lock guard(lock_);
    for (;;) {
        takeHanded();
        Clock::time_point lookAgain = Clock::time_point::max();
        if (anyWaiting()) {
            const int count = threadsToStart(lookAgain);
            guard.unlock();
            if (count > 0) {
                startWorkers(count);
                guard.lock();
                continue;
            }
        } else {
            if (open_ == 0) {
                // Every idle thread ends; the busy ones end after their call.
                for (int slot = 0; slot < slotsUsed_; ++slot) wake(slot, nullptr);
                watching_ = false;
                // Opened again meanwhile, and that opener saw this watch still running.
                if (open_ == 0 || watching_.exchange(true)) break;
            }
            guard.unlock();
        }
        if (lookAgain == Clock::time_point::max()) {
            waitFor(watchWakes_);
        } else {
            watchLooksAgain_ = true;
            waitFor(watchWakes_, lookAgain);
            watchLooksAgain_ = false;
        }
        watchCalled_ = false;  // calls from here on are for the look below, or a later one
        guard.lock();
    }
    --threads_;
}

bool ScriptPool::waitForFirst(Clock::time_point now, Clock::time_point& lookAgain) const {
    if (firstAwake_ == 0) return false;
    const Clock::time_point due = std::max(oldestWaiting(), spreadAt_) + kSpreadAfter;
    if (now >= due) return false;
    lookAgain = due;
    return true;
}

int ScriptPool::threadsToStart(Clock::time_point& lookAgain) {
    // Threads started and not yet looking take strands first.
    int waiting = int(quick_.size() + slow_.size()) - starting_;
    if (waiting <= 0) return 0;
    const Clock::time_point now = Clock::now();
    if (waitForFirst(now, lookAgain)) return 0;
    // One more first thread: one gone idle since those strands were handed over, else a new one.
    if (wakeFirst(nullptr)) {
        spreadAt_ = now;
        lookAgain = now + kSpreadAfter;  // for strands still waiting then
        return 0;
    }
    if (workerCount_ < kProcessors) {
        spreadAt_ = now;
        return 1;
    }
    // Held: every thread not idle has been in its call for kHeldAfter. Else looks again when
    // the one that went in last has been.
    Clock::time_point lastIn = Clock::time_point::min();
    for (int slot = 0; slot < slotsUsed_; ++slot) {
        const Worker& worker = workers_[slot];
        if (!worker.used || worker.idle) continue;
        const Clock::rep started = worker.callStarted;
        lastIn = std::max(lastIn, started == 0 ? now : Clock::time_point(Clock::duration(started)));
    }
    if (now - lastIn < kHeldAfter) {
        lookAgain = lastIn + kHeldAfter;
        return 0;
    }
    // And still so kConfirmHeld later, no call having begun meanwhile: on a loaded machine,
    // or one whose host stopped it a while, every thread looks held at a single look.
    if (heldSeen_.lastIn != lastIn) heldSeen_ = {.at = now, .lastIn = lastIn};
    if (now - heldSeen_.at < kConfirmHeld) {
        lookAgain = heldSeen_.at + kConfirmHeld;
        return 0;
    }
    // Idle threads started in an earlier hold take them, then new ones: at most one per
    // processor at a look, the next ones once those are held in turn. Plugins starting
    // together on a loaded machine make every thread look held while each runs an entry
    // script, and a thread for every plugin then waiting made them all contend at once.
    held_ = true;
    for (int slot = kProcessors; slot < slotsUsed_ && waiting > 0; ++slot) {
        if (wake(slot, nullptr)) --waiting;
    }
    return std::min({waiting, kProcessors, maxThreads_ - workerCount_});
}

void ScriptPool::startWorkers(int count) {
    std::vector<int> claimed;
    {
        std::lock_guard guard(lock_);
        for (int slot = 0; slot < maxThreads_ && int(claimed.size()) < count; ++slot) {
            if (workers_[slot].used) continue;
            workers_[slot].used = true;
            claimed.push_back(slot);
        }
        workerCount_ += int(claimed.size());
        starting_ += int(claimed.size());
        slotsUsed_ = std::max(slotsUsed_.load(), claimed.empty() ? 0 : claimed.back() + 1);
        // Counted as they are decided on: making them one by one takes a while, and a count read
        // meanwhile would take threads asked for earlier as asked for later.
        threads_ += int(claimed.size());
        started_ += int(claimed.size());
        firstAwake_ += int(std::count_if(claimed.begin(), claimed.end(), [](int slot) { return slot < kProcessors; }));
    }
    for (const int slot : claimed) {
        const pthread_t thread = HostThreads::start([this, slot] { work(slot); });
        pthread_setname_np(thread, "script");
    }
}
