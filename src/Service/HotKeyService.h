#pragma once
// Minimal stand-in until the global hot keys are built.

class HotKeyService {
public:
    static HotKeyService& shared();

    // Registers the show/hide and clipboard-history hot keys; nothing yet.
    void installGlobalToggleHotkeyObserver() {}

private:
    HotKeyService() = default;
};
