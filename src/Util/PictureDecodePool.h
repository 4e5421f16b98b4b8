#pragma once
// The threads that plugin pictures are decoded on: a few of their own, so that a
// heavy picture never holds a pool that other work shares, and at most that many
// decodes run at once whatever plugins ask. Quit does not wait for them: when the
// pool goes, work not started is dropped and a decode still running is left to
// end with the process, which gives it a moment first (close()).
#include <chrono>
#include <functional>
#include <memory>

class PictureDecodePool {
  public:
    static constexpr int kThreads = 2;

    // The pool every picture decode shares.
    static PictureDecodePool& shared();

    PictureDecodePool();
    ~PictureDecodePool();
    PictureDecodePool(const PictureDecodePool&) = delete;
    PictureDecodePool& operator=(const PictureDecodePool&) = delete;

    // Runs `work` on one of the pool's threads, after the work queued before it.
    void start(std::function<void()> work);

    // For the process's end, after quit: a decode uses Qt's drawing, whose objects go when
    // the application object and the program's statics do. Drops the work not started, starts
    // none after, and waits at most `bound` for the work under way; whether it has ended.
    bool close(std::chrono::milliseconds bound);

  private:
    struct State;
    static void serve(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};
