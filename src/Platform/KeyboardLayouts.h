#pragma once
// The keyboard layouts the user configured (the XKB groups of the core
// keyboard), which one is locked, and locking another. Main thread.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct KeyboardLayout {
    // The layout's name as the keymap gives it ("English (US)", "Russian"); it
    // identifies the layout between calls.
    QString identifier;
    // Types Latin letters: its key in the A position gives a letter a to z.
    bool latin = false;
};

class KeyboardLayouts {
  public:
    virtual ~KeyboardLayouts() = default;

    // The configured layouts in group order; empty when none can be read.
    virtual std::vector<KeyboardLayout> layouts() = 0;
    // The position in `layouts()` of the locked layout; nothing when unknown.
    virtual std::optional<qsizetype> lockedLayout() = 0;
    // Locks the layout at that position for the whole keyboard; false when refused.
    virtual bool lock(qsizetype index) = 0;
};

// Through XKB when the application runs on xcb, else one without layouts.
std::unique_ptr<KeyboardLayouts> makeKeyboardLayouts();
