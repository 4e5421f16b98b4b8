#pragma once
// The threads that plugins' calls run on, shared by all plugins. Each plugin's calls form a
// strand (ScriptQueue) that runs one call at a time, in order; the pool runs the strands that
// have calls waiting in the order they became ready, one call each before a strand waits its
// turn again, so a plugin with many calls waiting does not hold up the others.
//
// A thread starts when a strand waits and none is free, up to one per processor. Past that,
// one more starts each time no thread took a waiting strand for `kHeldAfter`: every thread is
// then held by a long call or by one that never returns, and a stuck plugin must hold up no
// other. A thread idle for `kIdleEnd` ends, and every idle thread ends once no strand is open,
// so a process without plugins keeps none. The threads are counted by Util/HostThreads, so
// that quitting waits for them.
//
// Why a pool rather than a thread per plugin: each thread that ran a script keeps its own
// touched stack, malloc arena and the engine's per-thread caches, about 0.25 MB however
// rarely its plugin is called.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class ScriptPool {
  public:
    static constexpr auto kHeldAfter = std::chrono::milliseconds(50);
    static constexpr auto kIdleEnd = std::chrono::seconds(10);

    class Strand {
      public:
        virtual ~Strand() = default;
        // On a pool thread: runs the strand's next call. True when more calls wait.
        virtual bool runOne() = 0;
    };

    static ScriptPool& shared();

    // Any thread: a strand was made / its last call ran.
    void opened();
    void closed();
    // Any thread: `strand` has calls waiting and is neither waiting nor running now.
    void ready(std::shared_ptr<Strand> strand);

    // Threads the pool has now, busy or idle.
    int threads() const;

  private:
    ScriptPool() = default;
    // Under lock_: starts a thread.
    void startWorker();
    void work();
    // Starts threads while strands wait and no thread took one for kHeldAfter.
    void watchHeld();

    mutable std::mutex lock_;
    std::condition_variable arrived_;  // a strand became ready, or the last strand closed
    std::condition_variable waiting_;  // for the watch: a strand waits with every thread busy
    std::deque<std::shared_ptr<Strand>> ready_;
    int open_ = 0;     // strands made and not closed
    int threads_ = 0;  // threads started and not ended
    int idle_ = 0;     // threads waiting for a strand
    bool watching_ = false;
    std::chrono::steady_clock::time_point tookLast_;  // when a thread last took a strand
};
