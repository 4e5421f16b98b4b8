#pragma once
// Readable key combinations in test failure messages.
#include <ostream>

#include "Platform/KeyCombination.h"

inline void PrintTo(const KeyCombination& combination, std::ostream* out) {
    *out << "{keyCode " << combination.keyCode << ", modifiers " << combination.modifiers
         << (combination.doubledModifier ? ", doubled}" : "}");
}
