#include <gtest/gtest.h>

#include "Service/HotKeyChoices.h"
#include "support/KeyCombinationPrinter.h"

TEST(HotKeyChoices, ShowHideChoicesInRawValueOrder) {
    const struct {
        TavoAppHotKey choice;
        const char* title;
        std::optional<KeyCombination> combination;
    } cases[] = {
        {TavoAppHotKey::disabled, "HotKey-Dsiabled", std::nullopt},
        {TavoAppHotKey::doubleOption, "Double press Option(⌥)", KeyCombination{0, 2048, true}},
        {TavoAppHotKey::doubleControl, "Double press Control(⌃)", KeyCombination{0, 4096, true}},
        {TavoAppHotKey::optionSpace, "Option(⌥) + Space", KeyCombination::key(49, 2048)},
        {TavoAppHotKey::controlSpace, "Control(⌃) + Space", KeyCombination::key(49, 4096)},
    };
    const auto all = allCases<TavoAppHotKey>();
    ASSERT_EQ(all.size(), std::size(cases));
    for (int raw = 0; raw < static_cast<int>(std::size(cases)); ++raw) {
        const auto& c = cases[raw];
        EXPECT_EQ(all[raw], c.choice);
        EXPECT_EQ(rawValue(c.choice), raw);
        EXPECT_EQ(hotKeyChoice<TavoAppHotKey>(raw), c.choice);
        EXPECT_EQ(title(c.choice), QString::fromUtf8(c.title));
        EXPECT_EQ(keyCombination(c.choice), c.combination) << c.title;
    }
}

TEST(HotKeyChoices, PasteHistoryChoicesInRawValueOrder) {
    const struct {
        PasteHistoryHotKey choice;
        const char* title;
        std::optional<KeyCombination> combination;
    } cases[] = {
        {PasteHistoryHotKey::disabled, "HotKey-Dsiabled", std::nullopt},
        {PasteHistoryHotKey::optionV, "Option(⌥) + V", KeyCombination::key(9, 2048)},
        {PasteHistoryHotKey::commandShiftC, "Command(⌘) + Shift(⇧) + C", KeyCombination::key(8, 768)},
        {PasteHistoryHotKey::commandShiftV, "Command(⌘) + Shift(⇧) + V", KeyCombination::key(9, 768)},
        {PasteHistoryHotKey::commandOptionC, "Command(⌘) + Option(⌥) + C", KeyCombination::key(8, 2304)},
        {PasteHistoryHotKey::commandOptionV, "Command(⌘) + Option(⌥) + V", KeyCombination::key(9, 2304)},
    };
    const auto all = allCases<PasteHistoryHotKey>();
    ASSERT_EQ(all.size(), std::size(cases));
    for (int raw = 0; raw < static_cast<int>(std::size(cases)); ++raw) {
        const auto& c = cases[raw];
        EXPECT_EQ(all[raw], c.choice);
        EXPECT_EQ(hotKeyChoice<PasteHistoryHotKey>(raw), c.choice);
        EXPECT_EQ(title(c.choice), QString::fromUtf8(c.title));
        EXPECT_EQ(keyCombination(c.choice), c.combination) << c.title;
    }
}

TEST(HotKeyChoices, CurrentReadsTheStoredIntegerAfresh) {
    MemoryHotKeyDefaults defaults;
    EXPECT_EQ(currentHotKeyChoice<TavoAppHotKey>(defaults), TavoAppHotKey::optionSpace);
    EXPECT_EQ(currentHotKeyChoice<PasteHistoryHotKey>(defaults), PasteHistoryHotKey::optionV);

    const struct {
        int stored;
        std::optional<TavoAppHotKey> app;
        std::optional<PasteHistoryHotKey> pasteHistory;
    } cases[] = {
        {0, TavoAppHotKey::disabled, PasteHistoryHotKey::disabled},
        {4, TavoAppHotKey::controlSpace, PasteHistoryHotKey::commandOptionC},
        {5, std::nullopt, PasteHistoryHotKey::commandOptionV},
        {6, std::nullopt, std::nullopt},
        {9, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        defaults.setInteger("toggleApp", c.stored);
        defaults.setInteger("togglePasteHistory", c.stored);
        EXPECT_EQ(currentHotKeyChoice<TavoAppHotKey>(defaults), c.app) << c.stored;
        EXPECT_EQ(currentHotKeyChoice<PasteHistoryHotKey>(defaults), c.pasteHistory) << c.stored;
    }
}
