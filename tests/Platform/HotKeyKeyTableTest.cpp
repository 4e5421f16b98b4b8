/*
 * Checks the translation between virtual key codes with their modifier bits and X11 keysyms with
 * their modifier masks, then the key combinations built on them. The table tests scan a wider
 * range than the valid codes to catch stray entries and duplicates. The combination tests cover
 * which modifiers may be double tapped and the two text forms, one with symbols and one with the
 * desktop's key names.
 */
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xproto.h>

#include <set>

#include "Platform/HotKeyKeyTable.h"
#include "Platform/KeyCombination.h"
#include "support/KeyCombinationPrinter.h"

TEST(HotKeyKeyTable, MapsVirtualKeyCodesToUnshiftedKeysyms) {
    const struct {
        int keyCode;
        quint32 keysym;  // 0: no key
    } cases[] = {
        {49, XK_space}, {9, XK_v},       {8, XK_c},       {0, XK_a},          {29, XK_0},
        {27, XK_minus}, {36, XK_Return}, {53, XK_Escape}, {51, XK_BackSpace}, {117, XK_Delete},
        {122, XK_F1},   {90, XK_F20},    {123, XK_Left},  {76, XK_KP_Enter},  {10, 0},
        {-1, 0},        {128, 0},        {10000, 0},
    };
    for (const auto& c : cases) {
        // An unknown code gives a null pointer. Code 0 cannot serve as the sign for no key,
        // because it is the A key.
        const HotKeyKey* key = hotKeyKey(c.keyCode);
        EXPECT_EQ(key ? key->keysym : 0, c.keysym) << "key code " << c.keyCode;
    }
}

TEST(HotKeyKeyTable, EveryKeyAppearsOnce) {
    std::set<quint32> keysyms;
    for (int keyCode = 0; keyCode < 256; ++keyCode) {
        if (const HotKeyKey* key = hotKeyKey(keyCode)) {
            EXPECT_EQ(key->keyCode, keyCode);
            // The insert reports false when the keysym is already in the set, so two key codes
            // sharing a keysym fail here. A shared keysym would make the way back from keysym to
            // key code ambiguous.
            EXPECT_TRUE(keysyms.insert(key->keysym).second) << "keysym of key code " << keyCode << " used twice";
        }
    }
}

TEST(HotKeyKeyTable, FunctionKeysAreTheTwentyFKeys) {
    int count = 0;
    for (int keyCode = 0; keyCode < 256; ++keyCode) count += isFunctionKeyCode(keyCode) ? 1 : 0;
    // The count guards against extra codes, since the spot checks below would miss one. The F
    // keys' codes are scattered, 122 for F1 and 64 for F17, so a simple range test would not do.
    EXPECT_EQ(count, 20);
    EXPECT_TRUE(isFunctionKeyCode(122));   // F1
    EXPECT_TRUE(isFunctionKeyCode(64));    // F17
    EXPECT_FALSE(isFunctionKeyCode(49));   // Space
    EXPECT_FALSE(isFunctionKeyCode(117));  // forward delete, beside the F keys
}

TEST(HotKeyKeyTable, MapsModifiersBothWays) {
    // Each modifier has one X11 mask, and combined bits give the union of their masks. Bits
    // without an X11 counterpart, such as function, the right-hand shift or a stray 1, are dropped
    // and do not disturb the result.
    const struct {
        int modifiers;
        quint16 x11;
    } toX11[] = {
        {0, 0},
        {KeyModifier::command, XCB_MOD_MASK_4},
        {KeyModifier::shift, XCB_MOD_MASK_SHIFT},
        {KeyModifier::option, XCB_MOD_MASK_1},
        {KeyModifier::control, XCB_MOD_MASK_CONTROL},
        {KeyModifier::command | KeyModifier::shift, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT},
        {KeyModifier::all, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL},
        {KeyModifier::function | KeyModifier::rightShift | 1, 0},
    };
    for (const auto& c : toX11) EXPECT_EQ(x11Modifiers(c.modifiers), c.x11) << "modifiers " << c.modifiers;

    // The left and right keys of a pair give the same side-independent modifier. Caps Lock counts
    // as no modifier, just like a letter.
    const struct {
        quint32 keysym;
        int modifier;
    } fromKeysym[] = {
        {XK_Alt_L, KeyModifier::option},
        {XK_Alt_R, KeyModifier::option},
        {XK_Super_L, KeyModifier::command},
        {XK_Super_R, KeyModifier::command},
        {XK_Control_L, KeyModifier::control},
        {XK_Control_R, KeyModifier::control},
        {XK_Shift_L, KeyModifier::shift},
        {XK_Shift_R, KeyModifier::shift},
        {XK_a, 0},
        {XK_Caps_Lock, 0},
    };
    for (const auto& c : fromKeysym) EXPECT_EQ(modifierOfKeysym(c.keysym), c.modifier) << "keysym " << c.keysym;
}

TEST(KeyCombination, DoubledTakesExactlyOneModifier) {
    // Two modifiers together are refused, and so are the side-specific rightOption and the
    // function key, although each of those is a single constant.
    const struct {
        int modifier;
        bool accepted;
    } cases[] = {
        {KeyModifier::command, true},
        {KeyModifier::option, true},
        {KeyModifier::control, true},
        {KeyModifier::shift, true},
        {0, false},
        {KeyModifier::option | KeyModifier::shift, false},
        {KeyModifier::rightOption, false},
        {KeyModifier::function, false},
    };
    for (const auto& c : cases) {
        const auto combination = KeyCombination::doubled(c.modifier);
        // Stops the test on a mismatch. The check below runs only for accepted modifiers, as a
        // refused one leaves the optional empty.
        ASSERT_EQ(combination.has_value(), c.accepted) << "modifier " << c.modifier;
        if (combination) {
            // The first value is 0, which is also the key code of A, so the final true is what
            // sets a double tap apart from an ordinary key.
            EXPECT_EQ(*combination, (KeyCombination{0, c.modifier, true}));
        }
    }
}

TEST(KeyCombination, DescriptionNamesModifiersAndKey) {
    EXPECT_EQ(KeyCombination::key(49, KeyModifier::option).description(), "⌥Space");
    // The symbols come out in a fixed order, shift before command, whatever order the flags were
    // joined in.
    EXPECT_EQ(KeyCombination::key(8, KeyModifier::command | KeyModifier::shift).description(), "⇧⌘C");
    // A code without a table entry still gets a readable text made of its number.
    EXPECT_EQ(KeyCombination::key(200, 0).description(), "key 200");
    EXPECT_EQ(KeyCombination::doubled(KeyModifier::control)->description(), "⌃⌃ (double tap)");
}

TEST(KeyCombination, ShortcutTextUsesTheDesktopsKeyNames) {
    EXPECT_EQ(KeyCombination::key(49, KeyModifier::option).shortcutText(), "Alt+Space");
    // Here command is called Super and option Alt, as on a Linux desktop, and shift again comes
    // before command.
    EXPECT_EQ(KeyCombination::key(8, KeyModifier::command | KeyModifier::shift).shortcutText(), "Shift+Super+C");
    EXPECT_EQ(KeyCombination::key(9, KeyModifier::control | KeyModifier::option).shortcutText(), "Ctrl+Alt+V");
    EXPECT_EQ(KeyCombination::doubled(KeyModifier::control)->shortcutText(), "Ctrl, Ctrl");
}
