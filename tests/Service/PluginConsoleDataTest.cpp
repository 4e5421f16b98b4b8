#include <gtest/gtest.h>

#include "Service/PluginConsoleData.h"

namespace {
void fill(PluginConsoleData& store, qsizetype count) {
    QList<PluginLog> logs(count, PluginLog{"clock", "line\n", LogLevel::info});
    store.logs.accept(logs);
}
}  // namespace

TEST(PluginConsoleData, TrimsToTheNewestEntriesOnlyWhileAutoClearIsOn) {
    PluginConsoleData store;
    fill(store, PluginConsoleData::kKeptEntries);
    store.add({"clock", "a\n", LogLevel::info});
    EXPECT_EQ(store.logs.value().size(), 50001);
    store.add({"clock", "b\n", LogLevel::info});
    QList<PluginLog> logs = store.logs.value();
    EXPECT_EQ(logs.size(), 50001);
    EXPECT_EQ(logs[logs.size() - 2].msg, "a\n");  // the oldest went, order kept
    EXPECT_EQ(logs.last().msg, "b\n");

    store.autoClear = false;
    store.add({"clock", "c\n", LogLevel::info});
    store.add({"clock", "d\n", LogLevel::info});
    EXPECT_EQ(store.logs.value().size(), 50003);

    store.autoClear = true;
    store.add({"clock", "e\n", LogLevel::error});
    logs = store.logs.value();
    EXPECT_EQ(logs.size(), 50001);
    EXPECT_EQ(logs.last(), (PluginLog{"clock", "e\n", LogLevel::error}));
}

TEST(PluginConsoleData, ClearEmptiesTheStore) {
    PluginConsoleData store;
    store.add({"clock", "a\n", LogLevel::info});
    store.clear();
    EXPECT_TRUE(store.logs.value().isEmpty());
    store.add({"clock", "b\n", LogLevel::info});
    EXPECT_EQ(store.logs.value().size(), 1);
}
