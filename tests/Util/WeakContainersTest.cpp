/*
 * Exercises the weak containers, the queue and the mutex on small values. In the weak tests the
 * local shared_ptrs are the owners: resetting one empties the boxes or slots that refer to it, and
 * the test then looks at what reading, mapping or compacting makes of the gap. A gap counts as a
 * slot until something drops it, which is why both `count()` and the contents are checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "Util/AnyWeakArray.h"
#include "Util/Mutex.h"
#include "Util/Queue.h"
#include "Util/WeakBox.h"

namespace {

struct Item {
    int id;
};
struct Label {
    std::string text;
};
using Items = AnyWeakArray<WeakBox<Item>>;
using ItemPtr = std::shared_ptr<Item>;

// Shows slots as numbers, with -1 for an empty one, so gaps and their positions can be compared in
// one go.
std::vector<int> ids(const Items& items) {
    std::vector<int> result;
    for (const ItemPtr& item : items) result.push_back(item ? item->id : -1);
    return result;
}

}  // namespace

TEST(WeakBox, ReadsTheObjectOnlyWhileSomeoneElseKeepsIt) {
    auto owner = std::make_shared<Item>(Item{7});
    const WeakBox<Item> box(owner);
    const WeakBox<Item> copy = box;
    EXPECT_EQ(box.element(), owner);
    EXPECT_EQ(owner.use_count(), 1) << "the box must not keep the object alive";
    owner.reset();
    EXPECT_EQ(box.element(), nullptr);
    EXPECT_EQ(copy.element(), nullptr);
}

TEST(WeakBox, MapCallsTheFunctionOnlyForALiveObject) {
    auto owner = std::make_shared<Item>(Item{3});
    auto label = std::make_shared<Label>(Label{"three"});
    int calls = 0;
    // Dereferences its argument unchecked, so `map` must not call it with null; `calls` staying at
    // 1 shows that it did not.
    const auto toLabel = [&](const ItemPtr& item) {
        ++calls;
        return item->id == 3 ? label : nullptr;
    };
    WeakBox<Item> box(owner);
    EXPECT_EQ(box.map<WeakBox<Label>>(toLabel).element(), label);

    owner.reset();
    EXPECT_EQ(box.map<WeakBox<Label>>(toLabel).element(), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(AnyWeakArray, ReleasedSlotsStayUntilCompacted) {
    auto first = std::make_shared<Item>(Item{1});
    auto second = std::make_shared<Item>(Item{2});
    auto third = std::make_shared<Item>(Item{3});
    Items items{first, second, third};
    second.reset();

    EXPECT_EQ(items.count(), 3u);
    EXPECT_EQ(ids(items), (std::vector<int>{1, -1, 3}));

    // `compact` both removes the empty slots and returns the remaining objects as owning pointers,
    // in slot order.
    const std::vector<ItemPtr> live = items.compact();
    EXPECT_EQ(live, (std::vector<ItemPtr>{first, third}));
    EXPECT_EQ(items.count(), 2u);
    EXPECT_EQ(ids(items), (std::vector<int>{1, 3}));
}

TEST(AnyWeakArray, SlotsAreReadAndWrittenByIndex) {
    EXPECT_TRUE(Items::withCount(0).isEmpty());
    Items items = Items::withCount(3);
    EXPECT_EQ(ids(items), (std::vector<int>{-1, -1, -1}));

    auto item = std::make_shared<Item>(Item{5});
    items.set(1, item);
    items.append(item);
    EXPECT_EQ(ids(items), (std::vector<int>{-1, 5, -1, 5}));
    items.set(1, nullptr);
    EXPECT_EQ(items.count(), 4u) << "writing nothing keeps the slot";
    EXPECT_EQ(items[1], nullptr);
    // With four slots, 0 to 3, index 4 is the first one outside, for reading and writing alike.
    EXPECT_THROW(items[4], std::out_of_range);
    EXPECT_THROW(items.set(4, item), std::out_of_range);
}

TEST(AnyWeakArray, MapKeepsSlotsCompactMapAndFilterDropThem) {
    auto first = std::make_shared<Item>(Item{1});
    auto gone = std::make_shared<Item>(Item{2});
    auto third = std::make_shared<Item>(Item{3});
    const Items items{first, gone, third};
    gone.reset();

    const auto nothing = [](const ItemPtr&) { return std::shared_ptr<Label>(); };
    // `map` keeps one slot per source slot even when each result is null, so 3 stay 3;
    // `compactMap` drops null results and ends at 0.
    EXPECT_EQ(items.map<WeakBox<Label>>(nothing).count(), 3u);
    EXPECT_EQ(items.compactMap<WeakBox<Label>>(nothing).count(), 0u);

    const auto self = [](const ItemPtr& item) { return item; };
    EXPECT_EQ(ids(items.compactMap<WeakBox<Item>>(self)), (std::vector<int>{1, 3}));

    // `filter` hands released slots to the predicate as null, so the predicate decides on them and
    // must test before it dereferences: this one keeps the gap, `live` below drops it.
    const auto notOne = [](const ItemPtr& item) { return !item || item->id != 1; };
    EXPECT_EQ(ids(items.filter(notOne)), (std::vector<int>{-1, 3}));
    const auto live = [](const ItemPtr& item) { return item != nullptr; };
    EXPECT_EQ(ids(items.filter(live)), (std::vector<int>{1, 3}));

    const auto failing = [](const ItemPtr&) -> bool { throw std::runtime_error("bad"); };
    EXPECT_THROW(items.filter(failing), std::runtime_error);
    EXPECT_EQ(items.count(), 3u);
}

TEST(Queue, HandsOutByItsBehavior) {
    const struct {
        Queue<int>::Behavior behavior;
        std::vector<int> order;
    } cases[] = {
        {Queue<int>::Behavior::fifo, {1, 2, 3}},
        {Queue<int>::Behavior::filo, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        Queue<int> queue(c.behavior);
        for (int i : {1, 2, 3}) queue.push(i);
        // Peeking leaves the element in place, or `taken` would lack its first entry.
        EXPECT_EQ(queue.peek(), c.order.front());
        std::vector<int> taken;
        while (auto next = queue.pop()) taken.push_back(*next);
        EXPECT_EQ(taken, c.order);
        EXPECT_EQ(queue.peek(), std::nullopt);
        EXPECT_EQ(queue.pop(), std::nullopt);
    }
}

TEST(Mutex, ExcludesOtherThreads) {
    Mutex mutex;
    int counter = 0;
    const auto work = [&] {
        for (int i = 0; i < 100000; ++i) {
            // `++counter` reads, adds and writes; without the lock both threads could read the
            // same value and lose an increment, ending below 200000.
            std::lock_guard guard(mutex);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 200000);
}
