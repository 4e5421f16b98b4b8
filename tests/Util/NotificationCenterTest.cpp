#include <gtest/gtest.h>

#include "Util/NotificationCenter.h"

TEST(NotificationCenter, DeliversByNameSynchronouslyUntilRemoved) {
    NotificationCenter center;
    std::vector<QString> received;
    const auto token = center.addObserver("pluginReload", [&received](const Notification& note) {
        received.push_back(note.userInfo.value("id").toString());
    });
    center.post("pluginReload", {{"id", "a"}});
    center.post("netChange", {{"id", "other"}});
    EXPECT_EQ(received, (std::vector<QString>{"a"}));

    center.removeObserver(token);
    center.post("pluginReload", {{"id", "b"}});
    EXPECT_EQ(received, (std::vector<QString>{"a"}));
}

TEST(NotificationCenter, ObserverMayRemoveItselfWhileHandling) {
    NotificationCenter center;
    int calls = 0;
    NotificationCenter::Token token = 0;
    token = center.addObserver("once", [&](const Notification&) {
        ++calls;
        center.removeObserver(token);
    });
    center.post("once");
    center.post("once");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, SequenceStopsWhenDisposed) {
    NotificationCenter center;
    int calls = 0;
    rx::Disposable subscription =
        center.notifications("popoverShow").subscribe([&calls](const Notification&) { ++calls; });
    center.post("popoverShow");
    subscription.dispose();
    center.post("popoverShow");
    EXPECT_EQ(calls, 1);
}
