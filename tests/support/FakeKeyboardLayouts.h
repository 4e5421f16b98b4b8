#pragma once
// Keyboard layouts held in memory: the test sets the list and the locked
// layout, and sees every lock the code asks for.
#include <vector>

#include "Platform/KeyboardLayouts.h"

class FakeKeyboardLayouts final : public KeyboardLayouts {
  public:
    std::vector<KeyboardLayout> layouts() override { return configured; }
    std::optional<qsizetype> lockedLayout() override { return locked; }
    bool lock(qsizetype index) override {
        lockRequests.push_back(index);
        locked = index;
        return true;
    }

    std::vector<KeyboardLayout> configured;
    std::optional<qsizetype> locked;
    std::vector<qsizetype> lockRequests;
};
