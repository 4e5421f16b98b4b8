#pragma once
// A list handed out first-in first-out or first-in last-out. Not synchronised.
#include <deque>
#include <optional>

template <typename T>
class Queue {
  public:
    enum class Behavior { fifo, filo };

    explicit Queue(Behavior behavior = Behavior::fifo) : behavior_(behavior) {}

    Behavior behavior() const { return behavior_; }
    // The elements in the order in which they were added.
    const std::deque<T>& list() const { return list_; }
    std::deque<T>& list() { return list_; }

    void push(T element) { list_.push_back(std::move(element)); }

    // The next element by the queue's behaviour, removed; nothing when empty.
    std::optional<T> pop() {
        if (list_.empty()) return std::nullopt;
        T element = std::move(next());
        if (behavior_ == Behavior::fifo) {
            list_.pop_front();
        } else {
            list_.pop_back();
        }
        return element;
    }

    // The element pop() would hand out next, left in place.
    std::optional<T> peek() const {
        if (list_.empty()) return std::nullopt;
        return next();
    }

  private:
    T& next() { return behavior_ == Behavior::fifo ? list_.front() : list_.back(); }
    const T& next() const { return behavior_ == Behavior::fifo ? list_.front() : list_.back(); }

    std::deque<T> list_;
    Behavior behavior_;
};
