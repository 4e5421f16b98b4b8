#include "Plugin/JSEngine/Handler/ClipboardWriteBound.h"

#include <gtest/gtest.h>

namespace {

using Answer = ClipboardWriteBound::Answer;
using namespace std::chrono_literals;

// A bound on a clock the test moves.
struct BoundOnClock {
    ClipboardWriteBound::Clock::time_point now{};
    ClipboardWriteBound bound{[this] { return now; }};
};

}  // namespace

TEST(ClipboardWriteBound, RefusesPastEitherLimitUntilItsWritesLeaveTheWindow) {
    constexpr qsizetype kMaxChars = ClipboardWriteBound::kMaxCharacters;
    constexpr int kMaxWrites = ClipboardWriteBound::kMaxWrites;
    const struct {
        const char* name;
        int writesBefore;  // at the start, each of charsEach characters
        qsizetype charsEach;
        qsizetype asked;  // then this write
        Answer answer;
    } cases[] = {
        {"the first write", 0, 0, 1, Answer::accepted},
        {"a write of the whole bound", 0, 0, kMaxChars, Answer::accepted},
        {"a write beyond the whole bound", 0, 0, kMaxChars + 1, Answer::firstRefusal},
        {"the characters' last", 1, kMaxChars - 10, 10, Answer::accepted},
        {"one character past them", 1, kMaxChars - 10, 11, Answer::firstRefusal},
        {"the last write of the count", kMaxWrites - 1, 0, 1, Answer::accepted},
        {"one write past the count", kMaxWrites, 0, 0, Answer::firstRefusal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoundOnClock clock;
        for (int i = 0; i < c.writesBefore; ++i) {
            ASSERT_EQ(clock.bound.charge(c.charsEach), Answer::accepted);
            clock.now += 1ms;
        }
        EXPECT_EQ(clock.bound.charge(c.asked), c.answer);
        if (c.answer == Answer::accepted) continue;

        // Refused again, but no longer the first; accepted once the window passed the writes.
        clock.now += 1s;
        EXPECT_EQ(clock.bound.charge(c.asked), Answer::refused);
        if (c.asked > kMaxChars) continue;  // never fits
        clock.now += ClipboardWriteBound::kWindow;
        EXPECT_EQ(clock.bound.charge(c.asked), Answer::accepted);
    }
}

// The window slides: each write leaves it an hour after it was made, not all at once.
TEST(ClipboardWriteBound, EachWriteLeavesTheWindowAnHourAfterIt) {
    BoundOnClock clock;
    const auto start = clock.now;
    ASSERT_EQ(clock.bound.charge(ClipboardWriteBound::kMaxCharacters / 2), Answer::accepted);
    clock.now += 30min;
    ASSERT_EQ(clock.bound.charge(ClipboardWriteBound::kMaxCharacters / 2), Answer::accepted);
    EXPECT_EQ(clock.bound.charge(1), Answer::firstRefusal);

    clock.now = start + ClipboardWriteBound::kWindow - 1ms;
    EXPECT_EQ(clock.bound.charge(1), Answer::refused) << "the first write is still in the window";
    clock.now = start + ClipboardWriteBound::kWindow;
    EXPECT_EQ(clock.bound.charge(ClipboardWriteBound::kMaxCharacters / 2), Answer::accepted);
    EXPECT_EQ(clock.bound.charge(1), Answer::refused) << "the second write still counts";
}

// A plugin that keeps going past the bound is logged once, though some of its writes fit
// again as older ones leave the window; going past it after a quiet window is logged anew.
TEST(ClipboardWriteBound, OnlyTheFirstRefusalAfterAQuietWindowIsFirst) {
    BoundOnClock clock;
    ASSERT_EQ(clock.bound.charge(ClipboardWriteBound::kMaxCharacters), Answer::accepted);
    EXPECT_EQ(clock.bound.charge(1), Answer::firstRefusal);
    int accepted = 0;
    for (int i = 0; i < 30; ++i) {
        clock.now += 10min;
        if (clock.bound.charge(ClipboardWriteBound::kMaxCharacters) == Answer::accepted) ++accepted;
        EXPECT_EQ(clock.bound.charge(1), Answer::refused);
    }
    EXPECT_EQ(accepted, 5) << "one whole write an hour";

    clock.now += ClipboardWriteBound::kWindow;
    ASSERT_EQ(clock.bound.charge(ClipboardWriteBound::kMaxCharacters), Answer::accepted);
    EXPECT_EQ(clock.bound.charge(1), Answer::firstRefusal);
}
