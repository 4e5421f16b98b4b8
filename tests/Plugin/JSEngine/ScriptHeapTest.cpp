// What native code keeps of a plugin's script heap, and when that heap is collected.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "Plugin/JSEngine/HeapCollection.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"

using namespace scripttest;
using namespace std::chrono_literals;

namespace {

TEST(ScriptHeapTest, CollectionsComeOncePerIntervalAndNeverTwiceQueued) {
    using Clock = HeapCollection::Clock;
    const Clock::time_point made{};
    HeapCollection collection(made);
    EXPECT_FALSE(collection.claim(made + 29s)) << "not before an interval has passed";
    EXPECT_TRUE(collection.claim(made + 30s));
    EXPECT_FALSE(collection.claim(made + 300s)) << "one is queued already";

    collection.finished(5ms, made + 31s);
    EXPECT_FALSE(collection.claim(made + 60s));
    EXPECT_TRUE(collection.claim(made + 61s));

    // A collection that took 2 s makes the next one wait 50 times as long.
    collection.finished(2s, made + 100s);
    EXPECT_FALSE(collection.claim(made + 199s));
    EXPECT_TRUE(collection.claim(made + 200s));
}

// Unprotecting a value takes the engine's lock, which would make the main thread wait for the
// script running elsewhere; the release waits in the plugin's queue instead, and is not lost.
// (Counted without evaluating anything between the readings: each evaluation keeps a value of its own.)
TEST(ScriptHeapTest, ACallbackDroppedWhileTheScriptIsBusyElsewhereIsReleasedAfterwards) {
    TempPlugin plugin("function make() { return function () {}; }");
    const std::shared_ptr<JSEngine> engine = runPlugin(unservedModules(), "heap.callback", plugin.folder());
    ASSERT_NE(engine, nullptr);
    drainMain();
    const auto makeCallback = [&] {
        const ScriptString make(QStringLiteral("make()"));
        return ScriptCallback::make(engine,
                                    JSEvaluateScript(engine->context(), make.ref(), nullptr, nullptr, 1, nullptr));
    };
    // What the plugin's thread still has to let go of after its start is let go first.
    ASSERT_TRUE(waitForQueuedCalls(*engine));
    std::shared_ptr<ScriptCallback> callback = makeCallback();
    ASSERT_NE(callback, nullptr);
    const int held = protectedValueCount(*engine);

    std::promise<void> inside;
    std::promise<void> leave;
    std::thread elsewhere([&] {
        const ScriptGate::Entry entry = engine->enterScript();
        inside.set_value();
        leave.get_future().wait();
    });
    inside.get_future().wait();
    callback.reset();
    EXPECT_EQ(protectedValueCount(*engine), held) << "still protected while the script is busy";
    leave.set_value();
    elsewhere.join();
    EXPECT_TRUE(waitFor([&] { return protectedValueCount(*engine) == held - 1; }));

    callback = makeCallback();
    const int heldAgain = protectedValueCount(*engine);
    callback.reset();
    EXPECT_TRUE(waitFor([&] { return protectedValueCount(*engine) == heldAgain - 1; }))
        << "released on the plugin's thread when the script is free";
    stopPlugin("heap.callback");
}

}  // namespace
