#pragma once
// A plain, non-recursive lock: a thread must not lock it again while holding
// it, and only the holder unlocks it. Usable with std::lock_guard.
#include <mutex>

class Mutex {
  public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

  private:
    std::mutex mutex_;
};
