#pragma once
// The statements behind the table helpers, built from checked column names and
// conditions; every value is bound as a parameter. Each call runs on the shared
// connection and throws std::exception on any database error. Reads (count and
// select) keep their prepared statements for the next call with the same text.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "DataModel/DBQuery.h"

// The optional parts of a statement after their column names were checked.
struct DBSelection {
    DBFragment where;  // empty sql: every row
    QStringList orderBy;
    std::optional<qint64> limit;
    std::optional<qint64> offset;
};

struct DBRows {
    QStringList columns;
    QList<QList<DBValue>> rows;
};

namespace DBStatement {
qint64 count(const QString& table, const DBSelection& selection);
DBRows select(const QString& table, const QStringList& columns, const DBSelection& selection);
// Every row in rowid order, `pageSize` rows per hold of the connection, so that other
// threads' statements wait for one page at most; each page goes to `page` as it is read.
void selectInPages(const QString& table, const QStringList& columns, qint64 pageSize,
                   const std::function<void(DBRows&&)>& page);
// One row per entry of `rows`, all or none of them.
void insert(const QString& table, const QStringList& columns, const QList<QList<DBValue>>& rows, bool orReplace);
void update(const QString& table, const QStringList& columns, const QList<DBValue>& values,
            const DBSelection& selection);
void remove(const QString& table, const DBSelection& selection);
}  // namespace DBStatement
