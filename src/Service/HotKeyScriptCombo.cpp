#include "Service/HotKeyScriptCombo.h"

#include <QMetaType>
#include <QVariantMap>
#include <cmath>
#include <limits>

#include "Platform/HotKeyKeyTable.h"

namespace {

// Script numbers arrive as doubles or integers; booleans and texts are no integers.
std::optional<int> nonNegativeInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            break;
        default:
            return std::nullopt;
    }
    const double number = value.toDouble();
    if (number != std::floor(number) || number < 0 || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

int foldedModifiers(int modifiers) {
    int folded = modifiers & KeyModifier::all;
    if (modifiers & KeyModifier::rightShift) folded |= KeyModifier::shift;
    if (modifiers & KeyModifier::rightOption) folded |= KeyModifier::option;
    if (modifiers & KeyModifier::rightControl) folded |= KeyModifier::control;
    return folded;
}

}  // namespace

std::optional<KeyCombination> keyCombinationFromScript(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap && value.typeId() != QMetaType::QVariantHash)
        return std::nullopt;
    const QVariantMap object = value.toMap();
    const std::optional<int> keyCode = nonNegativeInteger(object.value(QStringLiteral("keyCode")));
    const std::optional<int> modifiers = nonNegativeInteger(object.value(QStringLiteral("modifiers")));
    if (!keyCode || !modifiers) return std::nullopt;
    const int functionFlag = isFunctionKeyCode(*keyCode) ? KeyModifier::function : 0;
    return KeyCombination::key(*keyCode, foldedModifiers(*modifiers) | functionFlag);
}

QString hotKeyEventID(const QString& pluginIdentifier, const KeyCombination& combination) {
    const qint64 sum = qint64(combination.modifiers) + combination.keyCode;
    return pluginIdentifier + QStringLiteral("-hotkey-") + QString::number(sum);
}
