/*
 * Turns a script's key object into a KeyCombination and builds the event id for a plugin's key.
 * Both numbers have to be valid before modifiers are folded and the function flag is added;
 * otherwise there is no combination.
 */
#include "Service/HotKeyScriptCombo.h"

#include <QVariantMap>

#include "Platform/HotKeyKeyTable.h"
#include "Util/VariantInteger.h"

namespace {

std::optional<int> nonNegativeInteger(const QVariant& value) {
    const std::optional<int> number = integerValue(value);
    return number && *number >= 0 ? number : std::nullopt;
}

// Drops bits outside KeyModifier::all after folding: rightShift alone comes out as shift.
int foldedModifiers(int modifiers) {
    int folded = modifiers & KeyModifier::all;
    if (modifiers & KeyModifier::rightShift) folded |= KeyModifier::shift;
    if (modifiers & KeyModifier::rightOption) folded |= KeyModifier::option;
    if (modifiers & KeyModifier::rightControl) folded |= KeyModifier::control;
    return folded;
}

}  // namespace

std::optional<KeyCombination> keyCombinationFromScript(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap && value.typeId() != QMetaType::QVariantHash) return std::nullopt;
    const QVariantMap object = value.toMap();
    const std::optional<int> keyCode = nonNegativeInteger(object.value(QStringLiteral("keyCode")));
    const std::optional<int> modifiers = nonNegativeInteger(object.value(QStringLiteral("modifiers")));
    if (!keyCode || !modifiers) return std::nullopt;
    const int functionFlag = isFunctionKeyCode(*keyCode) ? KeyModifier::function : 0;
    return KeyCombination::key(*keyCode, foldedModifiers(*modifiers) | functionFlag);
}

// Added in 64 bits, as script numbers near INT_MAX would overflow an int. Modifiers 768 and key
// code 9 give "<plugin>-hotkey-777".
QString hotKeyEventID(const QString& pluginIdentifier, const KeyCombination& combination) {
    const qint64 sum = qint64(combination.modifiers) + combination.keyCode;
    return pluginIdentifier + QStringLiteral("-hotkey-") + QString::number(sum);
}
