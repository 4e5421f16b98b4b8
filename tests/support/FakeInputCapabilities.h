#pragma once
// A session whose keyboard capabilities the test sets: `support` is what every
// call answers, so a test can grant what was missing at any moment.
#include "Platform/InputCapabilities.h"

class FakeInputCapabilities final : public InputCapabilities {
  public:
    static constexpr InputSupport kComplete{.onX11 = true, .fakeKeyInput = true, .rawKeyEvents = true};
    static constexpr InputSupport kWithoutXTest{.onX11 = true, .rawKeyEvents = true};

    explicit FakeInputCapabilities(InputSupport initial = {}) : current(initial) {}

    InputSupport support() override { return current; }

    InputSupport current;
};
