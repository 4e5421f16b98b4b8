#pragma once
// Whole numbers read from loosely typed values (script objects, JSON settings):
// integers, or doubles without a fraction, within the range of int. Booleans
// and texts are no numbers here.
#include <QMetaType>
#include <QVariant>
#include <cmath>
#include <limits>
#include <optional>

inline std::optional<int> integerValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double: break;
        default: return std::nullopt;
    }
    const double number = value.toDouble();
    if (number != std::floor(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}
