#pragma once
// The fixed choices of the application's two hot keys, stored as integers in
// the user defaults: the show/hide key of the mini window and the key that
// opens the clipboard history.
#include <QString>
#include <array>
#include <optional>

#include "Platform/KeyCombination.h"
#include "Util/EnumNaming.h"
#include "Util/PreferKey.h"
#include "Util/VariantInteger.h"

enum class TavoAppHotKey { disabled = 0, doubleOption = 1, doubleControl = 2, optionSpace = 3, controlSpace = 4 };

template <>
struct EnumCases<TavoAppHotKey> {
    static constexpr std::array table{
        std::pair{TavoAppHotKey::disabled, std::string_view("disabled")},
        std::pair{TavoAppHotKey::doubleOption, std::string_view("doubleOption")},
        std::pair{TavoAppHotKey::doubleControl, std::string_view("doubleControl")},
        std::pair{TavoAppHotKey::optionSpace, std::string_view("optionSpace")},
        std::pair{TavoAppHotKey::controlSpace, std::string_view("controlSpace")},
    };
};

enum class PasteHistoryHotKey {
    disabled = 0,
    optionV = 1,
    commandShiftC = 2,
    commandShiftV = 3,
    commandOptionC = 4,
    commandOptionV = 5,
};

// One row of a choice's table.
template <typename Choice>
struct HotKeyChoiceCase {
    Choice choice;
    const char* titleID;  // translation id; untranslated, the id itself is the title
    std::optional<KeyCombination> combination;
};

template <typename Choice>
struct HotKeyChoiceTable;

template <>
struct HotKeyChoiceTable<TavoAppHotKey> {
    static constexpr PreferKey defaultsKey = PreferKey::toggleApp;
    static constexpr TavoAppHotKey fallback = TavoAppHotKey::optionSpace;
    static const std::array<HotKeyChoiceCase<TavoAppHotKey>, 5> cases;  // in raw-value order
};

template <>
struct HotKeyChoiceTable<PasteHistoryHotKey> {
    static constexpr PreferKey defaultsKey = PreferKey::togglePasteHistory;
    static constexpr PasteHistoryHotKey fallback = PasteHistoryHotKey::optionV;
    static const std::array<HotKeyChoiceCase<PasteHistoryHotKey>, 6> cases;  // in raw-value order
};

template <typename Choice>
int rawValue(Choice choice) {
    return static_cast<int>(choice);
}

// The choice of a raw value; none outside the table.
template <typename Choice>
std::optional<Choice> hotKeyChoice(int raw) {
    const auto& cases = HotKeyChoiceTable<Choice>::cases;
    if (raw < 0 || raw >= static_cast<int>(cases.size())) return std::nullopt;
    return cases[static_cast<size_t>(raw)].choice;
}

// Every choice in raw-value order; a pop-up listing them has the raw value as index.
template <typename Choice>
auto allCases() {
    std::array<Choice, std::tuple_size_v<decltype(HotKeyChoiceTable<Choice>::cases)>> choices{};
    for (size_t i = 0; i < choices.size(); ++i) choices[i] = HotKeyChoiceTable<Choice>::cases[i].choice;
    return choices;
}

template <typename Choice>
QString title(Choice choice) {
    return qtTrId(HotKeyChoiceTable<Choice>::cases[static_cast<size_t>(rawValue(choice))].titleID);
}

// None for `disabled`.
template <typename Choice>
std::optional<KeyCombination> keyCombination(Choice choice) {
    return HotKeyChoiceTable<Choice>::cases[static_cast<size_t>(rawValue(choice))].combination;
}

// The choice of a stored value; none for anything but an integer of the table.
template <typename Choice>
std::optional<Choice> hotKeyChoice(const QVariant& stored) {
    const std::optional<int> raw = integerValue(stored);
    return raw ? hotKeyChoice<Choice>(*raw) : std::nullopt;
}

// The stored choice, read afresh; none when nothing valid is stored.
template <typename Choice>
std::optional<Choice> currentHotKeyChoice(const UserDefaults& defaults) {
    return hotKeyChoice<Choice>(defaults.object(rawValue(HotKeyChoiceTable<Choice>::defaultsKey)));
}
