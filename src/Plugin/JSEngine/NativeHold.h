#pragma once
// Memory a native module holds for one plugin outside its script's heap (a
// response body while it arrives, is decoded and waits for the script),
// counted against the plugin's memory bound for as long as the hold lives.
// Used by one thread at a time; it may be handed from thread to thread.
#include <cstdint>
#include <memory>

class JSEngine;

class NativeHold {
  public:
    explicit NativeHold(std::weak_ptr<JSEngine> engine) : engine_(std::move(engine)) {}
    ~NativeHold() { resize(0); }
    NativeHold(const NativeHold&) = delete;
    NativeHold& operator=(const NativeHold&) = delete;

    // Counts `bytes` instead of what was counted before. False, counting nothing
    // new, when growing would take the plugin past its bound.
    bool resize(std::int64_t bytes);

  private:
    std::weak_ptr<JSEngine> engine_;
    std::int64_t bytes_ = 0;
};
