#pragma once
// Conditions and orderings over one record's table. A column can only be named
// from the record's own column list, and every value travels as a bound
// parameter: no text from outside ever becomes part of a statement. A column
// name that the record does not have makes the statement fail with an error.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "DataModel/DBValue.h"

// The checked SQL of a condition or ordering, its bound values, or what is wrong with it.
struct DBFragment {
    QString sql;
    QList<DBValue> values;
    QString error;
};

template <typename R>
class Column;

template <typename R>
class Condition {
  public:
    const DBFragment& fragment() const { return fragment_; }

    Condition operator&&(const Condition& other) const { return combine(QStringLiteral(" AND "), other); }
    Condition operator||(const Condition& other) const { return combine(QStringLiteral(" OR "), other); }
    Condition operator!() const {
        return Condition(
            {QStringLiteral("NOT (") + fragment_.sql + QLatin1Char(')'), fragment_.values, fragment_.error});
    }

  private:
    friend class Column<R>;
    explicit Condition(DBFragment fragment) : fragment_(std::move(fragment)) {}

    Condition combine(const QString& op, const Condition& other) const {
        DBFragment joined{QLatin1Char('(') + fragment_.sql + op + other.fragment_.sql + QLatin1Char(')'),
                          fragment_.values + other.fragment_.values,
                          fragment_.error.isEmpty() ? other.fragment_.error : fragment_.error};
        return Condition(std::move(joined));
    }

    DBFragment fragment_;
};

template <typename R>
struct Ordering {
    DBFragment fragment;
};

template <typename R>
class Column {
  public:
    explicit Column(QStringView name) {
        if (R::columns().indexOf(name) >= 0) {
            quoted_ = QLatin1Char('"') + name.toString() + QLatin1Char('"');
        } else {
            error_ = QStringLiteral("no such column: ") + name.toString();
        }
    }

    // Equality with an absent value matches NULL, as IS does.
    template <typename T>
    Condition<R> operator==(const T& value) const {
        const DBValue bound = toDBValue(value);
        return compare(isNull(bound) ? QStringLiteral(" IS ?") : QStringLiteral(" = ?"), bound);
    }
    template <typename T>
    Condition<R> operator!=(const T& value) const {
        const DBValue bound = toDBValue(value);
        return compare(isNull(bound) ? QStringLiteral(" IS NOT ?") : QStringLiteral(" <> ?"), bound);
    }
    template <typename T>
    Condition<R> operator<(const T& value) const {
        return compare(QStringLiteral(" < ?"), toDBValue(value));
    }
    template <typename T>
    Condition<R> operator<=(const T& value) const {
        return compare(QStringLiteral(" <= ?"), toDBValue(value));
    }
    template <typename T>
    Condition<R> operator>(const T& value) const {
        return compare(QStringLiteral(" > ?"), toDBValue(value));
    }
    template <typename T>
    Condition<R> operator>=(const T& value) const {
        return compare(QStringLiteral(" >= ?"), toDBValue(value));
    }

    template <typename T>
    Condition<R> in(const QList<T>& values) const {
        DBFragment fragment{quoted_ + QStringLiteral(" IN ("), {}, error_};
        for (qsizetype i = 0; i < values.size(); ++i) {
            fragment.sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
            fragment.values.append(toDBValue(values[i]));
        }
        fragment.sql += QLatin1Char(')');
        return Condition<R>(std::move(fragment));
    }

    Ordering<R> ascending() const { return {{quoted_ + QStringLiteral(" ASC"), {}, error_}}; }
    Ordering<R> descending() const { return {{quoted_ + QStringLiteral(" DESC"), {}, error_}}; }

  private:
    static bool isNull(const DBValue& value) { return std::holds_alternative<std::monostate>(value); }
    Condition<R> compare(const QString& op, DBValue value) const {
        return Condition<R>({quoted_ + op, {value}, error_});
    }

    QString quoted_;
    QString error_;
};

// The optional parts of a statement: absent means every row, in the table's own order.
template <typename R>
struct Query {
    std::optional<Condition<R>> where;
    QList<Ordering<R>> orderBy;
    std::optional<qint64> limit;
    std::optional<qint64> offset;
};
