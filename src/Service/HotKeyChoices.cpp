/*
 * Holds the rows behind the two hot-key choices: title id and key combination for each stored
 * integer. The templates in the header use the raw value as index into these arrays, so a row's
 * position is part of its meaning.
 */
#include "Service/HotKeyChoices.h"

namespace {

// Key codes as KeyCombination::key takes them, not characters: V is 9 here, while its character
// code is 86.
constexpr int kSpace = 49;
constexpr int kC = 8;
constexpr int kV = 9;
// Looked up exactly as spelled, so a changed id no longer finds its translation.
const char* const kDisabledTitle = QT_TRID_NOOP("HotKey-Dsiabled");

}  // namespace

const std::array<HotKeyChoiceCase<TavoAppHotKey>, 5> HotKeyChoiceTable<TavoAppHotKey>::cases{{
    {TavoAppHotKey::disabled, kDisabledTitle, std::nullopt},
    {TavoAppHotKey::doubleOption, QT_TRID_NOOP("Double press Option(⌥)"), KeyCombination::doubled(KeyModifier::option)},
    {TavoAppHotKey::doubleControl, QT_TRID_NOOP("Double press Control(⌃)"),
     KeyCombination::doubled(KeyModifier::control)},
    {TavoAppHotKey::optionSpace, QT_TRID_NOOP("Option(⌥) + Space"), KeyCombination::key(kSpace, KeyModifier::option)},
    {TavoAppHotKey::controlSpace, QT_TRID_NOOP("Control(⌃) + Space"),
     KeyCombination::key(kSpace, KeyModifier::control)},
}};

// A new choice goes at the end with the next raw value: a stored 3 reads row 3, commandShiftV, and
// a row inserted earlier would shift it.
const std::array<HotKeyChoiceCase<PasteHistoryHotKey>, 6> HotKeyChoiceTable<PasteHistoryHotKey>::cases{{
    {PasteHistoryHotKey::disabled, kDisabledTitle, std::nullopt},
    {PasteHistoryHotKey::optionV, QT_TRID_NOOP("Option(⌥) + V"), KeyCombination::key(kV, KeyModifier::option)},
    {PasteHistoryHotKey::commandShiftC, QT_TRID_NOOP("Command(⌘) + Shift(⇧) + C"),
     KeyCombination::key(kC, KeyModifier::command | KeyModifier::shift)},
    {PasteHistoryHotKey::commandShiftV, QT_TRID_NOOP("Command(⌘) + Shift(⇧) + V"),
     KeyCombination::key(kV, KeyModifier::command | KeyModifier::shift)},
    {PasteHistoryHotKey::commandOptionC, QT_TRID_NOOP("Command(⌘) + Option(⌥) + C"),
     KeyCombination::key(kC, KeyModifier::command | KeyModifier::option)},
    {PasteHistoryHotKey::commandOptionV, QT_TRID_NOOP("Command(⌘) + Option(⌥) + V"),
     KeyCombination::key(kV, KeyModifier::command | KeyModifier::option)},
}};
