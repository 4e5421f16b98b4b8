#include "Platform/KeyCombination.h"

#include "Platform/HotKeyKeyTable.h"

std::optional<KeyCombination> KeyCombination::doubled(int modifier) {
    switch (modifier) {
        case KeyModifier::command:
        case KeyModifier::option:
        case KeyModifier::control:
        case KeyModifier::shift:
            return KeyCombination{0, modifier, true};
        default:
            return std::nullopt;
    }
}

QString KeyCombination::description() const {
    // The conventional order of the modifier signs.
    QString text;
    if (modifiers & KeyModifier::control) text += QStringLiteral("⌃");
    if (modifiers & KeyModifier::option) text += QStringLiteral("⌥");
    if (modifiers & KeyModifier::shift) text += QStringLiteral("⇧");
    if (modifiers & KeyModifier::command) text += QStringLiteral("⌘");
    if (doubledModifier) return text + text + QStringLiteral(" (double tap)");
    const HotKeyKey* key = hotKeyKey(keyCode);
    return text + (key ? QString::fromLatin1(key->name) : QStringLiteral("key %1").arg(keyCode));
}
