#pragma once
// A list of slots that hold objects weakly. A slot whose object is released
// stays and reads null until compact(), filter() or a write drops or replaces it.
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "Util/WeakBox.h"

template <WeakHolder H>
class AnyWeakArray {
  public:
    using Element = typename H::Element;
    using ElementPtr = std::shared_ptr<Element>;

    // Visits every slot in order, yielding its current object or null.
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ElementPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ElementPtr;

        const_iterator() = default;
        explicit const_iterator(typename std::vector<H>::const_iterator at) : at_(at) {}
        ElementPtr operator*() const { return at_->element(); }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++at_;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

      private:
        typename std::vector<H>::const_iterator at_;
    };

    AnyWeakArray() = default;
    AnyWeakArray(std::initializer_list<ElementPtr> elements) : data_(elements.begin(), elements.end()) {}
    explicit AnyWeakArray(const std::vector<ElementPtr>& elements) : data_(elements.begin(), elements.end()) {}

    // `count` slots that hold nothing.
    static AnyWeakArray withCount(std::size_t count) {
        AnyWeakArray array;
        array.data_.assign(count, H(ElementPtr()));
        return array;
    }

    // Number of slots, released ones included.
    std::size_t count() const { return data_.size(); }
    bool isEmpty() const { return data_.empty(); }
    const std::vector<H>& data() const { return data_; }

    // Slot access; an index outside 0..count()-1 throws std::out_of_range.
    ElementPtr operator[](std::size_t index) const { return data_.at(index).element(); }
    void set(std::size_t index, const ElementPtr& element) { data_.at(index) = H(element); }
    void append(const ElementPtr& element) { data_.emplace_back(element); }

    const_iterator begin() const { return const_iterator(data_.begin()); }
    const_iterator end() const { return const_iterator(data_.end()); }

    // Drops the released slots and returns the live objects, in order.
    std::vector<ElementPtr> compact() {
        std::vector<ElementPtr> live;
        std::vector<H> kept;
        for (const H& holder : data_) {
            if (auto object = holder.element()) {
                live.push_back(std::move(object));
                kept.push_back(holder);
            }
        }
        data_ = std::move(kept);
        return live;
    }

    // One slot per slot of this array, holding what `transform` returns for
    // that slot's object (null for a released slot is passed on as null).
    template <WeakHolder R, typename F>
    AnyWeakArray<R> map(F&& transform) const {
        AnyWeakArray<R> result;
        for (const ElementPtr& object : *this) result.append(transform(object));
        return result;
    }

    // Like map(), without the slots for which `transform` returns null.
    template <WeakHolder R, typename F>
    AnyWeakArray<R> compactMap(F&& transform) const {
        AnyWeakArray<R> result;
        for (const ElementPtr& object : *this) {
            if (auto mapped = transform(object)) result.append(mapped);
        }
        return result;
    }

    // The slots whose object (null for a released slot) satisfies `predicate`.
    template <typename F>
    AnyWeakArray filter(F&& predicate) const {
        AnyWeakArray result;
        for (const H& holder : data_) {
            if (predicate(holder.element())) result.data_.push_back(holder);
        }
        return result;
    }

  private:
    std::vector<H> data_;
};
