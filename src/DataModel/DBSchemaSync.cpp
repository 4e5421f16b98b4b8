/*
 * Brings a table in line with a record's column list without touching its rows. It first issues a
 * CREATE TABLE that does nothing when the table exists, then reads back the columns the table
 * really has and adds the ones still absent.
 */
#include "DataModel/DBSchemaSync.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QSet>
#include <QStringList>

#include "DataModel/DBColumns.h"
#include "DataModel/SqlIdentifier.h"

namespace {

QString typeName(DBColumnType type) {
    switch (type) {
        case DBColumnType::integer: return QStringLiteral("INTEGER");
        case DBColumnType::real: return QStringLiteral("REAL");
        case DBColumnType::text: return QStringLiteral("TEXT");
        case DBColumnType::blob: return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

QString definition(const DBColumnInfo& column) {
    QString text = quotedIdentifier(column.name) + QLatin1Char(' ') + typeName(column.type);
    // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY, so a primary key column must
    // have the integer type or the CREATE TABLE fails.
    if (column.constraint == DBConstraint::primaryKey) text += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (column.constraint == DBConstraint::unique) text += QStringLiteral(" UNIQUE");
    return text;
}

QSet<QString> existingColumns(SQLite::Database& database, const QString& table) {
    // Each result row of table_info describes one column of the table; field 0 is its position and
    // field 1 its name.
    SQLite::Statement info(database, ("PRAGMA table_info(" + quotedIdentifier(table) + ")").toStdString());
    QSet<QString> names;
    while (info.executeStep()) names.insert(QString::fromUtf8(info.getColumn(1).getText()));
    return names;
}

}  // namespace

void createOrCompleteTable(SQLite::Database& database, const DBTableSchema& schema) {
    QStringList definitions;
    for (const DBColumnInfo& column : schema.columns) definitions.append(definition(column));
    database.exec(("CREATE TABLE IF NOT EXISTS " + quotedIdentifier(schema.name) + " (" + definitions.join(", ") + ")")
                      .toStdString());

    // Read after the CREATE, so a table made just now already lists every column and the loop
    // below adds nothing.
    const QSet<QString> present = existingColumns(database, schema.name);
    for (const DBColumnInfo& column : schema.columns) {
        if (present.contains(column.name)) continue;
        // SQLite cannot add a key or unique column to a table that has rows; the
        // column is added plain so the table still gets every field.
        database.exec(("ALTER TABLE " + quotedIdentifier(schema.name) + " ADD COLUMN " + quotedIdentifier(column.name) +
                       ' ' + typeName(column.type))
                          .toStdString());
    }
}
