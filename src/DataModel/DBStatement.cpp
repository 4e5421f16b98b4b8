/*
 * Builds SQL text with a ? for each value and runs it on the shared connection. While the text is
 * put together, the matching values are collected in a list in the same order, and bindValues
 * later assigns them by position, so text and list must grow in step. Reads go through
 * withStatement and turn each row into DBValues, while writes prepare a statement of their own
 * inside access. Inserts also run in a savepoint, which makes a batch of rows succeed or fail as a
 * whole.
 */
#include "DataModel/DBStatement.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <limits>

#include "DataModel/DBSavepoint.h"
#include "DataModel/MainDB.h"
#include "DataModel/SqlIdentifier.h"

namespace {

QString quotedList(const QStringList& names) {
    QStringList quotedNames;
    for (const QString& name : names) quotedNames.append(quotedIdentifier(name));
    return quotedNames.join(QStringLiteral(", "));
}

// WHERE, ORDER BY, LIMIT and OFFSET of a statement, with their values appended to `values`.
QString clauses(const DBSelection& selection, QList<DBValue>& values) {
    // Values are appended in the order their placeholders appear: condition first, then limit,
    // then offset.
    QString sql;
    if (!selection.where.sql.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + selection.where.sql;
        values += selection.where.values;
    }
    if (!selection.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + selection.orderBy.join(QStringLiteral(", "));
    // SQLite's grammar has no OFFSET without a LIMIT, and a negative limit means no limit. An
    // offset of 20 alone therefore gives " LIMIT ? OFFSET ?" with the values -1 and 20.
    if (selection.limit || selection.offset) {
        sql += QStringLiteral(" LIMIT ?");
        values.append(selection.limit.value_or(-1));
        if (selection.offset) {
            sql += QStringLiteral(" OFFSET ?");
            values.append(*selection.offset);
        }
    }
    return sql;
}

bool narrowsRows(const DBSelection& selection) {
    return !selection.orderBy.isEmpty() || selection.limit || selection.offset;
}

// The rows an update or delete touches. An ordering, limit or offset picks the
// rows by rowid through a select, which needs no special build of SQLite.
QString targetRows(const QString& table, const DBSelection& selection, QList<DBValue>& values) {
    // A plain condition goes straight into the statement. With a limit of 5 on table t, the result
    // is instead WHERE rowid IN (SELECT rowid FROM "t" LIMIT ?), with 5 bound.
    if (!narrowsRows(selection)) return clauses(selection, values);
    return QStringLiteral(" WHERE rowid IN (SELECT rowid FROM ") + quotedIdentifier(table) +
           clauses(selection, values) + QLatin1Char(')');
}

void bindValues(SQLite::Statement& statement, const QList<DBValue>& values) {
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        const int index = i + 1;
        // The bind overload follows the type held: no value binds NULL, and whatever is not an
        // integer, real or text binds as a blob.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    statement.bind(index);
                else if constexpr (std::is_same_v<T, qint64>)
                    statement.bind(index, static_cast<int64_t>(value));
                else if constexpr (std::is_same_v<T, double>)
                    statement.bind(index, value);
                else if constexpr (std::is_same_v<T, QString>)
                    statement.bind(index, value.toStdString());
                else
                    statement.bind(index, value.constData(), static_cast<int>(value.size()));
            },
            values[i]);
    }
}

// The type is that of the value stored in this row, which in SQLite can differ from the column's
// declared type. NULL takes the default branch. Text and blobs are read with their byte count, so
// embedded zero bytes survive.
DBValue columnValue(const SQLite::Column& column) {
    switch (column.getType()) {
        case SQLITE_INTEGER: return qint64(column.getInt64());
        case SQLITE_FLOAT: return column.getDouble();
        case SQLITE_TEXT: return QString::fromUtf8(column.getText(), column.getBytes());
        case SQLITE_BLOB: return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
        default: return DBValue{};
    }
}

void execute(const QString& sql, const QList<DBValue>& values) {
    MainDB::shared().access([&](SQLite::Database& database) {
        // Prepared inside the callback, so the statement is finalized before the callback returns.
        SQLite::Statement statement(database, sql.toStdString());
        bindValues(statement, values);
        statement.exec();
    });
}

}  // namespace

namespace DBStatement {

qint64 count(const QString& table, const DBSelection& selection) {
    QList<DBValue> values;
    const QString sql = QStringLiteral("SELECT count(*) FROM ") + quotedIdentifier(table) + clauses(selection, values);
    qint64 result = 0;
    MainDB::shared().withStatement(sql.toStdString(), [&](SQLite::Statement& statement) {
        bindValues(statement, values);
        if (statement.executeStep()) result = statement.getColumn(0).getInt64();
    });
    return result;
}

DBRows select(const QString& table, const QStringList& columns, const DBSelection& selection) {
    QList<DBValue> values;
    const QString sql = QStringLiteral("SELECT ") + quotedList(columns) + QStringLiteral(" FROM ") +
                        quotedIdentifier(table) + clauses(selection, values);
    // The column names travel with the rows, since a row holds only values and its reader needs to
    // know which column each position belongs to.
    DBRows result{columns, {}};
    MainDB::shared().withStatement(sql.toStdString(), [&](SQLite::Statement& statement) {
        bindValues(statement, values);
        while (statement.executeStep()) {
            QList<DBValue> row;
            row.reserve(columns.size());
            for (int i = 0; i < columns.size(); ++i) row.append(columnValue(statement.getColumn(i)));
            result.rows.append(std::move(row));
        }
    });
    return result;
}

// `pageSize` must be at least 1: with 0 every page would be empty yet count as full, and the loop
// would not end.
void selectInPages(const QString& table, const QStringList& columns, qint64 pageSize,
                   const std::function<void(DBRows&&)>& page) {
    const std::string sql = (QStringLiteral("SELECT rowid, ") + quotedList(columns) + QStringLiteral(" FROM ") +
                             quotedIdentifier(table) + QStringLiteral(" WHERE rowid > ? ORDER BY rowid LIMIT ?"))
                                .toStdString();
    // Each page starts after the last row of the one before, so rows added or
    // deleted between pages neither shift nor repeat the rest.
    qint64 after = std::numeric_limits<qint64>::min();
    // With a page size of 100, 250 rows arrive as 100, 100 and 50. With 200 rows the second page
    // is still full, so a third, empty page is delivered before the loop stops.
    for (;;) {
        DBRows rows{columns, {}};
        MainDB::shared().withStatement(sql, [&](SQLite::Statement& statement) {
            statement.bind(1, static_cast<int64_t>(after));
            statement.bind(2, static_cast<int64_t>(pageSize));
            while (statement.executeStep()) {
                // Rows come in ascending rowid order, so the last assignment leaves the highest
                // rowid of the page. The rowid takes result column 0, which shifts the requested
                // columns up by one below.
                after = statement.getColumn(0).getInt64();
                QList<DBValue> row;
                row.reserve(columns.size());
                for (int i = 0; i < columns.size(); ++i) row.append(columnValue(statement.getColumn(i + 1)));
                rows.rows.append(std::move(row));
            }
        });
        // Measured before the rows are moved away. The page is handed over outside the
        // withStatement callback, so the receiver's work does not lengthen the read.
        const bool full = rows.rows.size() == pageSize;
        page(std::move(rows));
        if (!full) return;
    }
}

void insert(const QString& table, const QStringList& columns, const QList<QList<DBValue>>& rows, bool orReplace) {
    QStringList placeholders;
    for (qsizetype i = 0; i < columns.size(); ++i) placeholders.append(QStringLiteral("?"));
    const QString sql = (orReplace ? QStringLiteral("INSERT OR REPLACE INTO ") : QStringLiteral("INSERT INTO ")) +
                        quotedIdentifier(table) + QStringLiteral(" (") + quotedList(columns) +
                        QStringLiteral(") VALUES (") + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
    MainDB::shared().access([&](SQLite::Database& database) {
        // Declared before the statement, so if a row fails the statement is finalized first and
        // the savepoint then rolls back the rows already written.
        DBSavepoint savepoint(database, "insert");
        SQLite::Statement statement(database, sql.toStdString());
        for (const QList<DBValue>& row : rows) {
            // SQLite refuses new bindings on a statement that has been stepped until it is reset.
            // A reset keeps the old bindings, so every row needs a value for each column or it
            // would repeat one from the row before.
            statement.reset();
            bindValues(statement, row);
            statement.exec();
        }
        savepoint.release();
    });
}

void update(const QString& table, const QStringList& columns, const QList<DBValue>& values,
            const DBSelection& selection) {
    QStringList assignments;
    for (const QString& column : columns) assignments.append(quotedIdentifier(column) + QStringLiteral(" = ?"));
    // The SET placeholders come before those of the condition, so the new values lead the list and
    // targetRows appends its own after them. Setting "a" and "b" where "id" = 7 binds a, b, then
    // 7.
    QList<DBValue> bound = values;
    const QString sql = QStringLiteral("UPDATE ") + quotedIdentifier(table) + QStringLiteral(" SET ") +
                        assignments.join(QStringLiteral(", ")) + targetRows(table, selection, bound);
    execute(sql, bound);
}

void remove(const QString& table, const DBSelection& selection) {
    QList<DBValue> values;
    // `execute` takes the list by reference, so it sees the values targetRows appends whichever
    // argument is evaluated first. An empty selection yields no WHERE, and every row is deleted.
    execute(QStringLiteral("DELETE FROM ") + quotedIdentifier(table) + targetRows(table, selection, values), values);
}

}  // namespace DBStatement
