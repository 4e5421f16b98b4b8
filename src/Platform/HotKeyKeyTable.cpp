/*
 * Translates hot keys between the application's key codes and modifier flags and X11's keysyms and
 * modifier masks. Two constant tables hold the knowledge, one for ordinary keys and one for
 * modifiers, and the functions search them from the start. Nothing here changes at run time, so
 * the calls need no order and no locking. Keys outside the tables come back as null, false or 0
 * rather than as an error.
 */
#include "Platform/HotKeyKeyTable.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <array>

#include "Platform/KeyCombination.h"

namespace {

// Rows are grouped by kind, not sorted by code, so the lookup is a linear search and a code must
// stay unique: the first match wins. Code 0 is the letter A, so 0 cannot stand for "no key".
// Labels do not always follow the keysym: "Delete" is XK_BackSpace, "Forward Delete" is XK_Delete
// and "Help" is XK_Insert. The array takes its size from the rows, so a new one needs no count
// changed.
constexpr std::array kKeys{
    // Letters and digits.
    HotKeyKey{0, XK_a, "A"},
    HotKeyKey{1, XK_s, "S"},
    HotKeyKey{2, XK_d, "D"},
    HotKeyKey{3, XK_f, "F"},
    HotKeyKey{4, XK_h, "H"},
    HotKeyKey{5, XK_g, "G"},
    HotKeyKey{6, XK_z, "Z"},
    HotKeyKey{7, XK_x, "X"},
    HotKeyKey{8, XK_c, "C"},
    HotKeyKey{9, XK_v, "V"},
    HotKeyKey{11, XK_b, "B"},
    HotKeyKey{12, XK_q, "Q"},
    HotKeyKey{13, XK_w, "W"},
    HotKeyKey{14, XK_e, "E"},
    HotKeyKey{15, XK_r, "R"},
    HotKeyKey{16, XK_y, "Y"},
    HotKeyKey{17, XK_t, "T"},
    HotKeyKey{18, XK_1, "1"},
    HotKeyKey{19, XK_2, "2"},
    HotKeyKey{20, XK_3, "3"},
    HotKeyKey{21, XK_4, "4"},
    HotKeyKey{22, XK_6, "6"},
    HotKeyKey{23, XK_5, "5"},
    HotKeyKey{24, XK_equal, "="},
    HotKeyKey{25, XK_9, "9"},
    HotKeyKey{26, XK_7, "7"},
    HotKeyKey{27, XK_minus, "-"},
    HotKeyKey{28, XK_8, "8"},
    HotKeyKey{29, XK_0, "0"},
    HotKeyKey{30, XK_bracketright, "]"},
    HotKeyKey{31, XK_o, "O"},
    HotKeyKey{32, XK_u, "U"},
    HotKeyKey{33, XK_bracketleft, "["},
    HotKeyKey{34, XK_i, "I"},
    HotKeyKey{35, XK_p, "P"},
    HotKeyKey{37, XK_l, "L"},
    HotKeyKey{38, XK_j, "J"},
    HotKeyKey{39, XK_apostrophe, "'"},
    HotKeyKey{40, XK_k, "K"},
    HotKeyKey{41, XK_semicolon, ";"},
    HotKeyKey{42, XK_backslash, "\\"},
    HotKeyKey{43, XK_comma, ","},
    HotKeyKey{44, XK_slash, "/"},
    HotKeyKey{45, XK_n, "N"},
    HotKeyKey{46, XK_m, "M"},
    HotKeyKey{47, XK_period, "."},
    HotKeyKey{50, XK_grave, "`"},
    // Editing and navigation.
    HotKeyKey{36, XK_Return, "Return"},
    HotKeyKey{48, XK_Tab, "Tab"},
    HotKeyKey{49, XK_space, "Space"},
    HotKeyKey{51, XK_BackSpace, "Delete"},
    HotKeyKey{53, XK_Escape, "Escape"},
    HotKeyKey{114, XK_Insert, "Help"},
    HotKeyKey{115, XK_Home, "Home"},
    HotKeyKey{116, XK_Prior, "Page Up"},
    HotKeyKey{117, XK_Delete, "Forward Delete"},
    HotKeyKey{119, XK_End, "End"},
    HotKeyKey{121, XK_Next, "Page Down"},
    HotKeyKey{123, XK_Left, "Left"},
    HotKeyKey{124, XK_Right, "Right"},
    HotKeyKey{125, XK_Down, "Down"},
    HotKeyKey{126, XK_Up, "Up"},
    // Keypad.
    HotKeyKey{65, XK_KP_Decimal, "Keypad ."},
    HotKeyKey{67, XK_KP_Multiply, "Keypad *"},
    HotKeyKey{69, XK_KP_Add, "Keypad +"},
    HotKeyKey{75, XK_KP_Divide, "Keypad /"},
    HotKeyKey{76, XK_KP_Enter, "Keypad Enter"},
    HotKeyKey{78, XK_KP_Subtract, "Keypad -"},
    HotKeyKey{81, XK_KP_Equal, "Keypad ="},
    HotKeyKey{82, XK_KP_0, "Keypad 0"},
    HotKeyKey{83, XK_KP_1, "Keypad 1"},
    HotKeyKey{84, XK_KP_2, "Keypad 2"},
    HotKeyKey{85, XK_KP_3, "Keypad 3"},
    HotKeyKey{86, XK_KP_4, "Keypad 4"},
    HotKeyKey{87, XK_KP_5, "Keypad 5"},
    HotKeyKey{88, XK_KP_6, "Keypad 6"},
    HotKeyKey{89, XK_KP_7, "Keypad 7"},
    HotKeyKey{91, XK_KP_8, "Keypad 8"},
    HotKeyKey{92, XK_KP_9, "Keypad 9"},
    // Media keys.
    HotKeyKey{72, XF86XK_AudioRaiseVolume, "Volume Up"},
    HotKeyKey{73, XF86XK_AudioLowerVolume, "Volume Down"},
    HotKeyKey{74, XF86XK_AudioMute, "Mute"},
    // Function keys.
    HotKeyKey{122, XK_F1, "F1"},
    HotKeyKey{120, XK_F2, "F2"},
    HotKeyKey{99, XK_F3, "F3"},
    HotKeyKey{118, XK_F4, "F4"},
    HotKeyKey{96, XK_F5, "F5"},
    HotKeyKey{97, XK_F6, "F6"},
    HotKeyKey{98, XK_F7, "F7"},
    HotKeyKey{100, XK_F8, "F8"},
    HotKeyKey{101, XK_F9, "F9"},
    HotKeyKey{109, XK_F10, "F10"},
    HotKeyKey{103, XK_F11, "F11"},
    HotKeyKey{111, XK_F12, "F12"},
    HotKeyKey{105, XK_F13, "F13"},
    HotKeyKey{107, XK_F14, "F14"},
    HotKeyKey{113, XK_F15, "F15"},
    HotKeyKey{106, XK_F16, "F16"},
    HotKeyKey{64, XK_F17, "F17"},
    HotKeyKey{79, XK_F18, "F18"},
    HotKeyKey{80, XK_F19, "F19"},
    HotKeyKey{90, XK_F20, "F20"},
};

// One row serves both directions: `x11Modifiers` goes from the flag to the mask,
// `modifierOfKeysym` from a pressed key to the flag. Keeping them together stops the two from
// disagreeing about which key a flag means.
struct ModifierMapping {
    int modifier;
    quint16 x11Mask;
    std::array<quint32, 2> keysyms;  // the left and right keys
};

// Option is Alt (Mod1), Command is Super (Mod4, the key with the logo),
// Control and Shift are themselves.
constexpr std::array kModifiers{
    ModifierMapping{KeyModifier::option, XCB_MOD_MASK_1, {XK_Alt_L, XK_Alt_R}},
    ModifierMapping{KeyModifier::command, XCB_MOD_MASK_4, {XK_Super_L, XK_Super_R}},
    ModifierMapping{KeyModifier::control, XCB_MOD_MASK_CONTROL, {XK_Control_L, XK_Control_R}},
    ModifierMapping{KeyModifier::shift, XCB_MOD_MASK_SHIFT, {XK_Shift_L, XK_Shift_R}},
};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and is not to be
// freed. A code without a row, such as 10, gives null, which callers must check.
const HotKeyKey* hotKeyKey(int keyCode) {
    const auto found = std::ranges::find(kKeys, keyCode, &HotKeyKey::keyCode);
    return found == kKeys.end() ? nullptr : &*found;
}

// Tests the keysym because the codes are scattered: F1 is 122, F2 is 120 and F5 is 96. X11 numbers
// XK_F1 to XK_F20 consecutively, so a range check covers them, while code 36 (XK_Return) falls
// outside.
bool isFunctionKeyCode(int keyCode) {
    const HotKeyKey* key = hotKeyKey(keyCode);
    return key != nullptr && key->keysym >= XK_F1 && key->keysym <= XK_F20;
}

// Sets one mask bit per known flag: option with shift gives Mod1 (8) and Shift (1), so 9. Bits
// without a row are dropped, and no flags give 0.
quint16 x11Modifiers(int modifiers) {
    quint16 mask = 0;
    for (const auto& mapping : kModifiers) {
        if (modifiers & mapping.modifier) mask |= mapping.x11Mask;
    }
    return mask;
}

// The left and right keys give the same flag, so a tap on one followed by a tap on the other
// counts as the same modifier in `HotKeyDoubleTapDetector`. The 0 for other keysyms is the value
// that class takes as "any other key".
int modifierOfKeysym(quint32 keysym) {
    for (const auto& mapping : kModifiers) {
        if (std::ranges::find(mapping.keysyms, keysym) != mapping.keysyms.end()) return mapping.modifier;
    }
    return 0;
}
