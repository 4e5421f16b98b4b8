/*
 * Feeds scripted key presses and releases to the double-tap detector and compares what each press
 * reported. A tap counts only when the same modifier goes down, up and down again within 300 time
 * units, with no other key in between. The detector keeps state between calls, so the order of the
 * steps matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/HotKeyDoubleTapDetector.h"
#include "Platform/KeyCombination.h"

namespace {

constexpr int ctrl = KeyModifier::control;
constexpr int alt = KeyModifier::option;
constexpr int other = 0;  // any key that is no modifier

struct Step {
    bool press;
    int key;
    quint32 time;
};

Step down(int key, quint32 time) { return {true, key, time}; }
// A release carries a time only to fill the struct, as keyReleased takes just the key.
Step up(int key, quint32 time = 0) { return {false, key, time}; }

}  // namespace

TEST(HotKeyDoubleTapDetector, FiresOnTheSecondPressOfAQuickCleanDoubleTap) {
    // The limit is inclusive: 300 - 0 fires, while 1301 - 1000 = 301 does not. In the wrapping
    // case the unsigned difference 0x40 - 0xFFFFFFF0 is 0x50, or 80, so it still fires. In the
    // triple tap the third press comes only 100 after the second, yet stays silent because the
    // second press used up the pair.
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> fired;  // what each press reported, in order, 0 for nothing
    } cases[] = {
        {"double tap", {down(ctrl, 1000), up(ctrl), down(ctrl, 1120)}, {0, ctrl}},
        {"second press at the limit", {down(alt, 0), up(alt), down(alt, 300)}, {0, alt}},
        {"too slow", {down(ctrl, 1000), up(ctrl), down(ctrl, 1301)}, {0, 0}},
        {"slow pair then quick one",
         {down(ctrl, 0), up(ctrl), down(ctrl, 900), up(ctrl), down(ctrl, 1000)},
         {0, 0, ctrl}},
        {"held key repeats are one press",
         {down(ctrl, 0), down(ctrl, 30), down(ctrl, 60), up(ctrl), down(ctrl, 200)},
         {0, 0, 0, ctrl}},
        {"without release in between", {down(ctrl, 0), down(ctrl, 100)}, {0, 0}},
        {"other key between the taps",
         {down(ctrl, 0), up(ctrl), down(other, 50), up(other), down(ctrl, 100)},
         {0, 0, 0}},
        {"used as a chord", {down(ctrl, 0), down(other, 50), up(other), up(ctrl), down(ctrl, 150)}, {0, 0, 0}},
        {"two different modifiers", {down(ctrl, 0), up(ctrl), down(alt, 100)}, {0, 0}},
        {"modifier chord is no tap", {down(ctrl, 0), down(alt, 20), up(alt), up(ctrl), down(ctrl, 120)}, {0, 0, 0}},
        {"triple tap fires once", {down(ctrl, 0), up(ctrl), down(ctrl, 100), up(ctrl), down(ctrl, 200)}, {0, ctrl, 0}},
        {"release of an older key is ignored", {down(ctrl, 0), up(other), up(ctrl), down(ctrl, 100)}, {0, ctrl}},
        {"server time wraps", {down(alt, 0xFFFFFFF0u), up(alt), down(alt, 0x40)}, {0, alt}},
    };
    for (const auto& c : cases) {
        // A new detector for each case, so that no half-finished tap carries over.
        HotKeyDoubleTapDetector detector;
        std::vector<int> fired;
        for (const Step& step : c.steps) {
            if (step.press) {
                // Only presses add an entry, so the expected list has one number for each down
                // step, and held-key repeats count too.
                fired.push_back(detector.keyPressed(step.key, step.time).value_or(0));
            } else {
                detector.keyReleased(step.key);
            }
        }
        EXPECT_EQ(fired, c.fired) << c.name;
    }
}
