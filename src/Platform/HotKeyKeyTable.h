#pragma once
// How the virtual key codes and modifier flags of a KeyCombination map to
// X11: one table for the keys, one for the modifiers.
#include <QtGlobal>
#include <optional>

struct HotKeyKey {
    int keyCode;       // virtual key code of the ANSI layout
    quint32 keysym;    // X11 keysym of the unshifted key
    const char* name;  // for descriptions in logs
};

// The key of a virtual key code; null for a code with no key on this system.
const HotKeyKey* hotKeyKey(int keyCode);

// Whether the code is one of the function keys F1 to F20.
bool isFunctionKeyCode(int keyCode);

// The X11 modifier mask of the flags in KeyModifier::all; other bits are ignored.
quint16 x11Modifiers(int modifiers);

// The KeyModifier flag of a modifier key's keysym, 0 for any other key.
int modifierOfKeysym(quint32 keysym);
