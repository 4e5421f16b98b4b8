#pragma once
// The table helpers every record gets by deriving from DBTable<Record>. The
// record provides `static const DBColumnList<Record>& columns()`; the table is
// named after the record. Helpers never throw: a database error is logged as
// "Error: " with the error and turned into the neutral result (0, nothing, an
// empty list, false). A successful update or delete that matched no row is true.
#include <QList>
#include <QStringList>
#include <optional>
#include <source_location>
#include <stdexcept>

#include "DataModel/DBColumns.h"
#include "DataModel/DBQuery.h"
#include "DataModel/DBStatement.h"
#include "Util/Log.h"

template <typename R>
class DBTable {
  public:
    // A column of this record's table, for conditions and orderings.
    static Column<R> col(QStringView name) { return Column<R>(name); }

    static qint64 count(const Query<R>& query = {}) {
        return attempt(qint64(0), std::source_location::current(),
                       [&] { return DBStatement::count(table(), selection(query)); });
    }

    // The first matching record; `on` names the columns to read (empty: all of them).
    static std::optional<R> findOne(const Query<R>& query = {}, const QStringList& on = {}) {
        return attempt(std::optional<R>(), std::source_location::current(), [&]() -> std::optional<R> {
            DBSelection first = selection(query);
            first.limit = 1;
            const QList<R> records = decode(DBStatement::select(table(), columnNames(on), first));
            if (records.isEmpty()) return std::nullopt;
            return records.first();
        });
    }

    // find and all are the same select; their log lines name them apart.
    static QList<R> find(const Query<R>& query = {}, const QStringList& on = {}) {
        return attempt(QList<R>(), std::source_location::current(), [&] { return select(query, on); });
    }

    static QList<R> all(const Query<R>& query = {}, const QStringList& on = {}) {
        return attempt(QList<R>(), std::source_location::current(), [&] { return select(query, on); });
    }

    // Every record in the order the rows were added, read `pageSize` rows per hold of
    // the connection (DBStatement::selectInPages); `on` as for all(). The list holds
    // no room beyond its records.
    static QList<R> allInPages(qint64 pageSize, const QStringList& on = {}) {
        return attempt(QList<R>(), std::source_location::current(), [&] {
            QList<R> records;
            records.reserve(count());
            DBStatement::selectInPages(table(), columnNames(on), pageSize,
                                       [&](DBRows&& page) { records.append(decode(page)); });
            records.squeeze();
            return records;
        });
    }

    [[nodiscard]] static bool insert(const R& object, const QStringList& on = {}) {
        return attempt(false, std::source_location::current(), [&] { return write({object}, on, false); });
    }

    [[nodiscard]] static bool insert(const QList<R>& objects, const QStringList& on = {}) {
        return attempt(false, std::source_location::current(), [&] { return write(objects, on, false); });
    }

    // Replaces any row that has the same primary key or unique column.
    [[nodiscard]] static bool insertOrReplace(const QList<R>& objects, const QStringList& on = {}) {
        return attempt(false, std::source_location::current(), [&] { return write(objects, on, true); });
    }

    // Sets the columns named in `on` of every matching row to the object's values.
    [[nodiscard]] static bool update(const R& object, const QStringList& on, const Query<R>& query = {}) {
        return attempt(false, std::source_location::current(), [&] {
            if (on.isEmpty()) throw std::runtime_error("no column to update");
            const QStringList names = columnNames(on);
            DBStatement::update(table(), names, encode(object, names), selection(query));
            return true;
        });
    }

    [[nodiscard]] static bool remove(const Query<R>& query = {}) {
        return attempt(false, std::source_location::current(), [&] {
            DBStatement::remove(table(), selection(query));
            return true;
        });
    }

  private:
    static const DBTableSchema& schema() { return R::columns().schema(); }
    static const QString& table() { return schema().name; }

    template <typename T, typename Work>
    static T attempt(T failure, const std::source_location& where, Work&& work) {
        try {
            return work();
        } catch (const std::exception& error) {
            logAt(LogLevel::error, QStringLiteral("Error: ") + QString::fromUtf8(error.what()), where);
            return failure;
        }
    }

    static QList<R> select(const Query<R>& query, const QStringList& on) {
        return decode(DBStatement::select(table(), columnNames(on), selection(query)));
    }

    static void check(const DBFragment& fragment) {
        if (!fragment.error.isEmpty()) throw std::runtime_error(fragment.error.toStdString());
    }

    static DBSelection selection(const Query<R>& query) {
        DBSelection result{{}, {}, query.limit, query.offset};
        if (query.where) {
            check(query.where->fragment());
            result.where = query.where->fragment();
        }
        for (const Ordering<R>& ordering : query.orderBy) {
            check(ordering.fragment);
            result.orderBy.append(ordering.fragment.sql);
        }
        return result;
    }

    static QStringList columnNames(const QStringList& on) {
        if (on.isEmpty()) {
            QStringList names;
            for (const DBColumnInfo& column : schema().columns) names.append(column.name);
            return names;
        }
        for (const QString& name : on) {
            if (schema().indexOf(name) < 0) throw std::runtime_error(("no such column: " + name).toStdString());
        }
        return on;
    }

    static QList<DBValue> encode(const R& object, const QStringList& names) {
        QList<DBValue> values;
        values.reserve(names.size());
        for (const QString& name : names) values.append(R::columns()[schema().indexOf(name)].encode(object));
        return values;
    }

    static bool write(const QList<R>& objects, const QStringList& on, bool orReplace) {
        const QStringList names = columnNames(on);
        QList<QList<DBValue>> rows;
        rows.reserve(objects.size());
        for (const R& object : objects) rows.append(encode(object, names));
        DBStatement::insert(table(), names, rows, orReplace);
        return true;
    }

    static QList<R> decode(const DBRows& result) {
        QList<int> mappings;
        for (const QString& name : result.columns) mappings.append(schema().indexOf(name));
        QList<R> records;
        records.reserve(result.rows.size());
        for (const QList<DBValue>& row : result.rows) {
            R record;
            for (int i = 0; i < mappings.size(); ++i) R::columns()[mappings[i]].decode(record, row[i]);
            records.append(std::move(record));
        }
        return records;
    }
};
