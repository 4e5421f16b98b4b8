#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace rx {

// Ends a subscription. Copies share one state: disposing any copy disposes all,
// and the action runs at most once.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> action);
    // `hasEnded` tells whether the work ended by itself (a sequence that completed),
    // so that disposing it would change nothing.
    Disposable(std::function<void()> action, std::function<bool()> hasEnded);

    void dispose() const;
    bool isDisposed() const;
    // Disposed, or ended by itself.
    bool hasEnded() const;

  private:
    struct State {
        std::mutex mutex;
        bool disposed = false;
        std::function<void()> action;
        std::function<bool()> hasEnded;
    };
    std::shared_ptr<State> state_;
};

// Holds subscriptions and disposes them together, at the latest when the bag goes.
// Subscriptions that have ended are let go as more are added, so a bag that lives
// as long as the process holds only what may still need disposing.
class DisposeBag {
public:
    DisposeBag() = default;
    DisposeBag(const DisposeBag&) = delete;
    DisposeBag& operator=(const DisposeBag&) = delete;
    ~DisposeBag() { dispose(); }

    void add(Disposable disposable);
    // Disposes what the bag holds; the bag stays usable.
    void dispose();
    std::size_t count() const;

  private:
    static constexpr std::size_t kFirstPrune = 64;

    mutable std::mutex mutex_;
    std::vector<Disposable> items_;
    std::size_t pruneAt_ = kFirstPrune;  // doubles with what stays, so adding stays amortised O(1)
};

// Like a bag, but once disposed it disposes whatever is added later at once.
class CompositeDisposable {
public:
    void add(Disposable disposable);
    void dispose();

private:
    std::mutex mutex_;
    bool disposed_ = false;
    std::vector<Disposable> items_;
};

}  // namespace rx
