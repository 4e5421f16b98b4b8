#pragma once
// The key combinations that plugin scripts pass to the hot-key module, and
// the event id under which a plugin's key is registered.
#include <QString>
#include <QVariant>
#include <optional>

#include "Platform/KeyCombination.h"
#include "Plugin/JSEngine/ScriptHotKeys.h"

// Reads {"keyCode": integer, "modifiers": integer}, both non-negative. The
// right-hand Shift, Option and Control count as the left-hand ones; the
// function keys F1 to F20 also carry KeyModifier::function. Anything else gives none.
std::optional<KeyCombination> keyCombinationFromScript(const QVariant& value);

// The plugin identifier, "-hotkey-" and the decimal sum of modifiers and key code.
// Unique for real keys: modifiers are multiples of 256 and key codes stay below 128.
QString hotKeyEventID(const QString& pluginIdentifier, const KeyCombination& combination);

// The same keys on either side of the engine's hot-key hook, which knows no platform types.
inline ScriptKeyCombo scriptKeyCombo(const KeyCombination& combination) {
    return {combination.keyCode, combination.modifiers};
}
inline KeyCombination keyCombination(const ScriptKeyCombo& combo) {
    return KeyCombination::key(combo.keyCode, combo.modifiers);
}
