/*
 * Builds double-tap combinations and turns combinations into text, once with modifier signs and
 * once with key names. Both texts add the modifiers in a fixed order, whatever the order they were
 * combined in, and then end in either the double-tap form or the key's name from the key table.
 */
#include "Platform/KeyCombination.h"

#include <QStringList>

#include "Platform/HotKeyKeyTable.h"

// The switch compares the whole value, not single bits, so Command with Shift (256 + 512 = 768), a
// right-hand modifier or 0 gives none.
std::optional<KeyCombination> KeyCombination::doubled(int modifier) {
    switch (modifier) {
        case KeyModifier::command:
        case KeyModifier::option:
        case KeyModifier::control:
        case KeyModifier::shift: return KeyCombination{0, modifier, true};
        default: return std::nullopt;
    }
}

QString KeyCombination::description() const {
    // The conventional order of the modifier signs.
    QString text;
    // Flags without a sign are left out: Option with the function flag (2048 + 8388608) shows only
    // "⌥".
    if (modifiers & KeyModifier::control) text += QStringLiteral("⌃");
    if (modifiers & KeyModifier::option) text += QStringLiteral("⌥");
    if (modifiers & KeyModifier::shift) text += QStringLiteral("⇧");
    if (modifiers & KeyModifier::command) text += QStringLiteral("⌘");
    // Must return before the key lookup, because a doubled modifier has no key and its keyCode is
    // just 0.
    if (doubledModifier) return text + text + QStringLiteral(" (double tap)");
    const HotKeyKey* key = hotKeyKey(keyCode);
    return text + (key ? QString::fromLatin1(key->name) : QStringLiteral("key %1").arg(keyCode));
}

QString KeyCombination::shortcutText() const {
    // Command is grabbed as the Super key.
    QStringList names;
    if (modifiers & KeyModifier::control) names << QStringLiteral("Ctrl");
    if (modifiers & KeyModifier::option) names << QStringLiteral("Alt");
    if (modifiers & KeyModifier::shift) names << QStringLiteral("Shift");
    if (modifiers & KeyModifier::command) names << QStringLiteral("Super");
    if (doubledModifier) return names.join(QLatin1Char('+')) + QStringLiteral(", ") + names.join(QLatin1Char('+'));
    const HotKeyKey* key = hotKeyKey(keyCode);
    // A code outside the table still gives a readable text, such as "key 200".
    names << (key ? QString::fromLatin1(key->name) : QStringLiteral("key %1").arg(keyCode));
    return names.join(QLatin1Char('+'));
}
