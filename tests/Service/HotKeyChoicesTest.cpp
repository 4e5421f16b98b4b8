#include <gtest/gtest.h>

#include "Service/HotKeyChoices.h"
#include "support/HotKeyUserDefaults.h"
#include "support/KeyCombinationPrinter.h"

namespace {

template <typename Choice>
struct ChoiceCase {
    Choice choice;
    const char* title;
    std::optional<KeyCombination> combination;
};

// The cases are the whole table, in raw-value order. Titles without an English
// text are their translation ids.
template <typename Choice, size_t N>
void expectChoiceTable(const ChoiceCase<Choice> (&cases)[N]) {
    const auto all = allCases<Choice>();
    ASSERT_EQ(all.size(), N);
    for (int raw = 0; raw < static_cast<int>(N); ++raw) {
        const auto& c = cases[raw];
        EXPECT_EQ(all[raw], c.choice);
        EXPECT_EQ(rawValue(c.choice), raw);
        EXPECT_EQ(hotKeyChoice<Choice>(raw), c.choice);
        EXPECT_EQ(title(c.choice), QString::fromUtf8(c.title));
        EXPECT_EQ(keyCombination(c.choice), c.combination) << c.title;
    }
}

}  // namespace

TEST(HotKeyChoices, ShowHideChoices) {
    const ChoiceCase<TavoAppHotKey> cases[] = {
        {TavoAppHotKey::disabled, "Disabled", std::nullopt},
        {TavoAppHotKey::doubleOption, "Double press Alt", KeyCombination{0, 2048, true}},
        {TavoAppHotKey::doubleControl, "Double press Ctrl", KeyCombination{0, 4096, true}},
        {TavoAppHotKey::optionSpace, "Alt + Space", KeyCombination::key(49, 2048)},
        {TavoAppHotKey::controlSpace, "Ctrl + Space", KeyCombination::key(49, 4096)},
    };
    expectChoiceTable(cases);
}

TEST(HotKeyChoices, PasteHistoryChoices) {
    const ChoiceCase<PasteHistoryHotKey> cases[] = {
        {PasteHistoryHotKey::disabled, "Disabled", std::nullopt},
        {PasteHistoryHotKey::optionV, "Alt + V", KeyCombination::key(9, 2048)},
        {PasteHistoryHotKey::commandShiftC, "Super + Shift + C", KeyCombination::key(8, 768)},
        {PasteHistoryHotKey::commandShiftV, "Super + Shift + V", KeyCombination::key(9, 768)},
        {PasteHistoryHotKey::commandOptionC, "Super + Alt + C", KeyCombination::key(8, 2304)},
        {PasteHistoryHotKey::commandOptionV, "Super + Alt + V", KeyCombination::key(9, 2304)},
    };
    expectChoiceTable(cases);
}

TEST(HotKeyChoices, CurrentReadsTheStoredIntegerAfresh) {
    HotKeyUserDefaults settings;
    UserDefaults& defaults = settings.defaults;
    EXPECT_EQ(currentHotKeyChoice<TavoAppHotKey>(defaults), TavoAppHotKey::optionSpace);
    EXPECT_EQ(currentHotKeyChoice<PasteHistoryHotKey>(defaults), PasteHistoryHotKey::optionV);

    const struct {
        QVariant stored;
        std::optional<TavoAppHotKey> app;
        std::optional<PasteHistoryHotKey> pasteHistory;
    } cases[] = {
        {0, TavoAppHotKey::disabled, PasteHistoryHotKey::disabled},
        {4, TavoAppHotKey::controlSpace, PasteHistoryHotKey::commandOptionC},
        {5, std::nullopt, PasteHistoryHotKey::commandOptionV},
        {6, std::nullopt, std::nullopt},
        {9, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
        {3.5, std::nullopt, std::nullopt},
        {"3", std::nullopt, std::nullopt},
        {true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(defaults.set("toggleApp", c.stored));
        EXPECT_TRUE(defaults.set("togglePasteHistory", c.stored));
        EXPECT_EQ(currentHotKeyChoice<TavoAppHotKey>(defaults), c.app) << c.stored.toString().toStdString();
        EXPECT_EQ(currentHotKeyChoice<PasteHistoryHotKey>(defaults), c.pasteHistory)
            << c.stored.toString().toStdString();
    }
}
