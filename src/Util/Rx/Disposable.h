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

    void dispose() const;
    bool isDisposed() const;

  private:
    struct State {
        std::mutex mutex;
        bool disposed = false;
        std::function<void()> action;
    };
    std::shared_ptr<State> state_;
};

// Holds subscriptions and disposes them together, at the latest when the bag goes.
class DisposeBag {
  public:
    DisposeBag() = default;
    DisposeBag(const DisposeBag&) = delete;
    DisposeBag& operator=(const DisposeBag&) = delete;
    ~DisposeBag() { dispose(); }

    void add(Disposable disposable);
    // Disposes what the bag holds; the bag stays usable.
    void dispose();

  private:
    std::mutex mutex_;
    std::vector<Disposable> items_;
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
