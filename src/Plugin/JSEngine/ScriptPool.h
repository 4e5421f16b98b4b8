#pragma once
// The threads that plugins' calls run on, shared by all plugins. Each plugin's calls form a
// strand (ScriptQueue) that runs one call at a time, in order; a thread runs one call of a
// strand before the strand waits its turn again behind the others, so a plugin with many
// calls waiting does not hold up the others. Strands whose last call ran shorter than
// `kRanLong` are served before those whose last call ran longer: a busy plugin holds up a
// healthy one no longer than the healthy one's own calls take.
//
// A strand goes to the thread it last ran on when that thread is free and one of the first
// (one per processor), else to a free one of those: the engine stops every thread that ever
// ran its script at each of its heap's collections, so a plugin kept on one thread costs the
// others nothing there. While one of the first threads is awake, though, a strand waits for
// it, and one more is woken only once a strand waited `kSpreadAfter`, one at a time: plugins'
// timers fire together, and their short calls run side by side contend on the engine's and
// its date code's process-wide locks, which with 50 plugins ticking cost more than the calls.
//
// Any thread, the main thread included, hands strands over without waiting: the hand-off is
// a lock-free list and a semaphore, because a pool thread may be suspended at any moment by
// any plugin's collection, with the pool's lock held. The pool's own threads share a lock.
//
// Threads start only for strands that wait with no thread free, as first threads are woken:
// up to one per processor; past that, once every thread not idle has been in its call for
// `kHeldAfter` (each is held by a long call or by one that never returns), and still is
// `kConfirmHeld` later, one more for each strand then waiting, at most one per processor at a
// look, up to `maxThreads()` (64, or 8 per processor where that is more), so a stuck plugin
// holds up no other. Those further threads run strands only while the first ones are held (a
// burst of short calls waits for the first ones), so once the hold is over they idle and end,
// after `kHeldThreadIdleEnd`: each engine they ran a call of stops them at its collections
// while they live. One watch thread starts and wakes them; it lives while a strand is open and
// sleeps unless a strand waits. A first thread idle for `kIdleEnd` ends, and every idle thread
// ends once no strand is open, so a process without plugins keeps none. The threads that run
// calls are counted by Util/HostThreads, so that quitting waits for them; the watch is not (it
// runs no script). A thread lowered for a call that cannot be ended leaves once it returns.
//
// Why a pool rather than a thread per plugin: each thread that ran a script keeps its own
// touched stack, malloc arena and the engine's per-thread caches, about 0.25 MB however
// rarely its plugin is called.
#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>

class ScriptPool {
  public:
    static constexpr auto kHeldAfter = std::chrono::milliseconds(50);
    static constexpr auto kConfirmHeld = std::chrono::milliseconds(20);
    static constexpr auto kRanLong = kHeldAfter;
    static constexpr auto kIdleEnd = std::chrono::seconds(10);
    static constexpr auto kHeldThreadIdleEnd = std::chrono::seconds(1);
    static constexpr auto kSpreadAfter = std::chrono::milliseconds(5);

    class Strand {
      public:
        virtual ~Strand() = default;
        // On a pool thread: runs the strand's next call. True when more calls wait.
        virtual bool runOne() = 0;

      private:
        friend class ScriptPool;
        std::atomic<int> lastWorker_ = -1;   // the slot of the thread it goes back to, if any
        std::atomic<bool> ranLong_ = false;  // its last call took kRanLong or more
        std::atomic<std::chrono::steady_clock::rep> waitingSince_ = 0;  // when last handed over or queued
    };

    static ScriptPool& shared();
    static int maxThreads();

    // Any thread: a strand was made / its last call ran.
    void opened();
    void closed();
    // Any thread, without waiting: `strand` has calls waiting and is neither waiting nor
    // running now.
    void ready(std::shared_ptr<Strand> strand);

    // In a strand's call: the thread leaves the pool once that call is over. A thread lowered
    // to idle scheduling cannot raise itself back without a privilege users do not have.
    static void retireThisThread();

    // Threads the pool has now, busy or idle, its watch included.
    int threads() const;
    // Threads started to run strands since the process started.
    int threadsStarted() const;

  private:
    using Clock = std::chrono::steady_clock;
    struct Handed;
    struct Worker;

    ScriptPool();
    // Whether `slot`'s thread was idle; it is then woken to run `handed`, or to look for a
    // strand if null.
    bool wake(int slot, Handed* handed);
    // Wakes an idle thread among the first (one per processor), if any, to run `handed`, or to
    // look for a strand if null.
    bool wakeFirst(Handed* handed);
    // Has the watch look at the strands waiting.
    void callWatch();
    void work(int slot);
    // False when the thread retires; the strand then waits for another if more calls wait.
    bool run(Worker& self, int slot, std::shared_ptr<Strand> strand);
    // Sleeps as an idle thread. False when idle for kIdleEnd (kHeldThreadIdleEnd past the first
    // threads): the thread ends.
    bool sleep(Worker& self, std::unique_lock<std::mutex>& guard);
    void watch();
    // The threads the watch should start now, under lock_; else when to look again.
    int threadsToStart(Clock::time_point& lookAgain);
    void startWorkers(int count);

    // Under lock_: moves the handed-over strands to the waiting ones, oldest first.
    void takeHanded();
    std::shared_ptr<Strand> nextWaiting();
    std::deque<std::shared_ptr<Strand>>& queueFor(const Strand& strand);
    // Under lock_: a strand waits behind the others.
    void queue(std::shared_ptr<Strand> strand);
    // Under lock_: when the strand waiting longest began to wait.
    Clock::time_point oldestWaiting() const;
    // Under lock_: whether an awake first thread may still take the waiting strands before
    // another is woken for them; `lookAgain` then tells when that is over.
    bool waitForFirst(Clock::time_point now, Clock::time_point& lookAgain) const;
    bool anyWaiting() const { return !quick_.empty() || !slow_.empty(); }

    const int maxThreads_;
    std::unique_ptr<Worker[]> workers_;      // slots, reused as threads end and start
    std::atomic<int> slotsUsed_ = 0;         // slots that ever had a thread
    std::atomic<Handed*> handed_ = nullptr;  // strands handed over, newest first
    sem_t watchWakes_;
    std::atomic<bool> watchCalled_ = false;      // a wake is posted the watch has not yet taken
    std::atomic<bool> watchLooksAgain_ = false;  // it waits until the first threads may be held
    std::atomic<bool> watching_ = false;
    std::atomic<int> open_ = 0;  // strands made and not closed
    std::atomic<int> threads_ = 0;
    std::atomic<int> started_ = 0;
    std::atomic<int> firstAwake_ = 0;  // first threads running or looking for a strand

    mutable std::mutex lock_;  // the pool's threads only
    std::deque<std::shared_ptr<Strand>> quick_;
    std::deque<std::shared_ptr<Strand>> slow_;
    int workerCount_ = 0;
    int starting_ = 0;  // threads started that have not yet looked for a strand
    struct HeldSeen {
        Clock::time_point at;
        Clock::time_point lastIn;  // when the last thread in went into its call, as seen then
    };
    HeldSeen heldSeen_;           // the watch's, when it first saw the threads held
    Clock::time_point spreadAt_;  // the watch's, when it last woke or started a first thread
    // The watch found the first threads held, and none of them has ended a call since.
    std::atomic<bool> held_ = false;
};
