#include <gtest/gtest.h>

#include <QVariantHash>
#include <QVariantMap>

#include "Service/HotKeyScriptCombo.h"
#include "support/KeyCombinationPrinter.h"

namespace {

QVariantMap combo(QVariant keyCode, QVariant modifiers) { return {{"keyCode", keyCode}, {"modifiers", modifiers}}; }

}  // namespace

TEST(HotKeyScriptCombo, ReadsIntegerKeyCodeAndModifiers) {
    const struct {
        const char* name;
        QVariant value;
        std::optional<KeyCombination> expected;
    } cases[] = {
        {"option space", combo(49, 2048), KeyCombination::key(49, 2048)},
        {"script numbers are doubles", combo(49.0, 2048.0), KeyCombination::key(49, 2048)},
        {"dictionary as hash", QVariantHash{{"keyCode", 9}, {"modifiers", 768}}, KeyCombination::key(9, 768)},
        {"no modifiers", combo(0, 0), KeyCombination::key(0, 0)},
        {"right-hand modifiers fold", combo(9, 8192 | 16384 | 32768), KeyCombination::key(9, 512 | 2048 | 4096)},
        {"unknown flag bits dropped", combo(9, 256 | 1 | 128), KeyCombination::key(9, 256)},
        {"F1 carries the function flag", combo(122, 0), KeyCombination::key(122, 8388608)},
        {"F20 with command", combo(90, 256), KeyCombination::key(90, 256 | 8388608)},
        {"unknown key code kept", combo(300, 0), KeyCombination::key(300, 0)},
        {"key code as text", combo("49", 2048), std::nullopt},
        {"modifiers as text", combo(49, "2048"), std::nullopt},
        {"negative modifiers", combo(49, -2048), std::nullopt},
        {"negative key code", combo(-1, 0), std::nullopt},
        {"fractional key code", combo(49.5, 0), std::nullopt},
        {"boolean is no integer", combo(true, 0), std::nullopt},
        {"beyond the integer range", combo(49, 1e12), std::nullopt},
        {"missing modifiers", QVariantMap{{"keyCode", 49}}, std::nullopt},
        {"missing key code", QVariantMap{{"modifiers", 2048}}, std::nullopt},
        {"null member", combo(QVariant(), 0), std::nullopt},
        {"not an object", QVariant(49), std::nullopt},
        {"list", QVariantList{49, 2048}, std::nullopt},
        {"nothing", QVariant(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(keyCombinationFromScript(c.value), c.expected) << c.name;
}

TEST(HotKeyScriptCombo, EventIDIsPluginAndSumOfModifiersAndKeyCode) {
    const struct {
        QVariant value;
        const char* eventID;
    } cases[] = {
        {combo(49, 2048), "app.x-hotkey-2097"},
        {combo(122, 0), "app.x-hotkey-8388730"},
        {combo(9, 8192), "app.x-hotkey-521"},
        {combo(2147483647, 4096), "app.x-hotkey-2147487743"},
    };
    for (const auto& c : cases) {
        const auto combination = keyCombinationFromScript(c.value);
        ASSERT_TRUE(combination) << c.eventID;
        EXPECT_EQ(hotKeyEventID("app.x", *combination), c.eventID);
    }
}
