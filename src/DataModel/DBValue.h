#pragma once
// One value as SQLite stores it, and the conversions between record field
// types and stored values. Every field type a record uses has a DBCodec; a
// stored value of an unexpected type reads as the field's empty value.
#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>

using DBValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

// The declared SQLite type of a column.
enum class DBColumnType { integer, real, text, blob };

template <typename T>
struct DBCodec;

template <>
struct DBCodec<qint64> {
    static constexpr DBColumnType type = DBColumnType::integer;
    static DBValue encode(qint64 value) { return value; }
    static qint64 decode(const DBValue& value) {
        if (const auto* integer = std::get_if<qint64>(&value)) return *integer;
        if (const auto* real = std::get_if<double>(&value)) return static_cast<qint64>(*real);
        return 0;
    }
};

template <>
struct DBCodec<bool> {
    static constexpr DBColumnType type = DBColumnType::integer;
    static DBValue encode(bool value) { return qint64(value ? 1 : 0); }
    static bool decode(const DBValue& value) { return DBCodec<qint64>::decode(value) != 0; }
};

template <>
struct DBCodec<double> {
    static constexpr DBColumnType type = DBColumnType::real;
    static DBValue encode(double value) { return value; }
    static double decode(const DBValue& value) {
        if (const auto* real = std::get_if<double>(&value)) return *real;
        if (const auto* integer = std::get_if<qint64>(&value)) return static_cast<double>(*integer);
        return 0;
    }
};

template <>
struct DBCodec<QString> {
    static constexpr DBColumnType type = DBColumnType::text;
    static DBValue encode(const QString& value) { return value; }
    static QString decode(const DBValue& value) {
        if (const auto* text = std::get_if<QString>(&value)) return *text;
        return {};
    }
};

// A list of texts is one column holding the list as a JSON array text.
template <>
struct DBCodec<QStringList> {
    static constexpr DBColumnType type = DBColumnType::text;
    static DBValue encode(const QStringList& value);
    static QStringList decode(const DBValue& value);
};

// Dates are whole milliseconds since 1970 UTC, so they read back exactly and
// match themselves in conditions.
template <>
struct DBCodec<QDateTime> {
    static constexpr DBColumnType type = DBColumnType::integer;
    static DBValue encode(const QDateTime& value) { return value.toMSecsSinceEpoch(); }
    static QDateTime decode(const DBValue& value) {
        return QDateTime::fromMSecsSinceEpoch(DBCodec<qint64>::decode(value), Qt::UTC);
    }
};

// A dictionary of bytes is one CBOR map, so binary data needs no re-encoding.
template <>
struct DBCodec<QMap<QString, QByteArray>> {
    static constexpr DBColumnType type = DBColumnType::blob;
    static DBValue encode(const QMap<QString, QByteArray>& value);
    static QMap<QString, QByteArray> decode(const DBValue& value);
};

// An absent optional is NULL; NULL reads back as absent.
template <typename T>
struct DBCodec<std::optional<T>> {
    static constexpr DBColumnType type = DBCodec<T>::type;
    static DBValue encode(const std::optional<T>& value) { return value ? DBCodec<T>::encode(*value) : DBValue{}; }
    static std::optional<T> decode(const DBValue& value) {
        if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
        return DBCodec<T>::decode(value);
    }
};

// Values handed to conditions; a text literal needs no QString spelled out.
template <typename T>
DBValue toDBValue(const T& value) {
    if constexpr (std::is_convertible_v<T, QString> && !std::is_same_v<T, QString>) {
        return QString(value);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return qint64(value);
    } else {
        return DBCodec<T>::encode(value);
    }
}
