#pragma once
// The keys of a global hot key: a virtual key code of the ANSI keyboard layout
// with modifier flags, as stored choices and plugins give them, or a single
// modifier key tapped twice. The numbers are the ones plugins already use, so
// they are kept as they are and translated to X11 only when a key is grabbed.
#include <QString>
#include <optional>

namespace KeyModifier {
inline constexpr int command = 256;
inline constexpr int shift = 512;
inline constexpr int option = 2048;
inline constexpr int control = 4096;
inline constexpr int rightShift = 8192;
inline constexpr int rightOption = 16384;
inline constexpr int rightControl = 32768;
// Carried by the function keys F1 to F20.
inline constexpr int function = 8388608;
// The four modifiers a hot key may hold.
inline constexpr int all = command | shift | option | control;
}  // namespace KeyModifier

struct KeyCombination {
    int keyCode = 0;
    int modifiers = 0;
    // Stands for the one modifier in `modifiers` pressed twice in quick succession.
    bool doubledModifier = false;

    static KeyCombination key(int keyCode, int modifiers) { return {keyCode, modifiers, false}; }
    // Exactly one of Command, Option, Control or Shift; anything else gives none.
    static std::optional<KeyCombination> doubled(int modifier);

    // For logs, e.g. "⌥Space", "⌘⇧C", "⌃⌃ (double tap)".
    QString description() const;
    // As this desktop's users name keys, e.g. "Alt+Space", "Shift+Super+C", "Ctrl, Ctrl".
    QString shortcutText() const;

    bool operator==(const KeyCombination&) const = default;
};
