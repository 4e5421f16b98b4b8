#pragma once
// Holders of one object that do not keep it alive.
#include <concepts>
#include <memory>

// A holder of one weak reference: made from an optional object, it yields the
// object, or null once the object has been released.
template <typename H>
concept WeakHolder = requires(const H& holder, const std::shared_ptr<typename H::Element>& object) {
    { holder.element() } -> std::same_as<std::shared_ptr<typename H::Element>>;
    H(object);
};

template <typename T>
class WeakBox {
  public:
    using Element = T;

    WeakBox() = default;
    explicit WeakBox(const std::shared_ptr<T>& element) : element_(element) {}

    std::shared_ptr<T> element() const { return element_.lock(); }
    void setElement(const std::shared_ptr<T>& element) { element_ = element; }

    // A holder of another type made from what `transform` returns for this
    // box's object; when the object is gone `transform` is not called and the
    // result holds nothing.
    template <WeakHolder R, typename F>
    R map(F&& transform) const {
        if (const auto object = element()) return R(transform(object));
        return R(std::shared_ptr<typename R::Element>());
    }

  private:
    std::weak_ptr<T> element_;
};
