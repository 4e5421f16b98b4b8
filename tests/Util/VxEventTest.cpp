/*
 * Holds the event enum, its name table and its persistence rule to fixed values, walking the same
 * table in both tests.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Util/VxEvent.h"

TEST(VxEvent, NamesAreUniqueWireValuesInDeclarationOrder) {
    const auto& table = EnumCases<VxEvent>::table;
    ASSERT_EQ(table.size(), 93u);
    QSet<QString> names;
    for (size_t i = 0; i < table.size(); ++i) {
        // Position and value agree only while the enumerators run from 0 without gaps and the
        // table follows their order.
        EXPECT_EQ(static_cast<size_t>(table[i].first), i) << table[i].second;
        names.insert(caseName(table[i].first));
        EXPECT_EQ(enumFromCaseName<VxEvent>(caseName(table[i].first)), table[i].first);
    }
    // A set swallows duplicates, so 93 names mean that no two events share one.
    EXPECT_EQ(names.size(), 93);
    // Names the service already knows, misspellings included.
    for (const char* name :
         {"appLaunched", "accessiblityState", "failedToInstallHotKeyEventHanlder", "webViewOpenInBrower",
          "CFUDidFindValidUpdate", "WPluginFailedToInsert", "aboutOpenTwitterURL"}) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
    EXPECT_EQ(caseName(table.front().first), "appLaunched");
    EXPECT_EQ(caseName(table.back().first), "aboutOpenTwitterURL");
}

TEST(VxEvent, OnlyStartUpFailuresAreCritical) {
    for (const auto& [event, name] : EnumCases<VxEvent>::table) {
        // Making another event critical fails here until it is added to this condition.
        const bool critical = event == VxEvent::failedToSetupServices || event == VxEvent::failedToOpenDB;
        EXPECT_EQ(persistenceOf(event), critical ? EventPersistence::critical : EventPersistence::normal) << name;
    }
}
