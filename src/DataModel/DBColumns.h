#pragma once
// A record type's description of its table: the table name and the columns in
// table order, each tied to one field of the record. Encoding, decoding, table
// creation and the column names allowed in statements all come from this list.
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

#include "DataModel/DBValue.h"

enum class DBConstraint { none, primaryKey, unique };

struct DBColumnInfo {
    QString name;
    DBColumnType type;
    DBConstraint constraint;
};

struct DBTableSchema {
    QString name;
    QList<DBColumnInfo> columns;

    // -1 when the table has no column of that name.
    int indexOf(QStringView column) const {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].name == column) return i;
        }
        return -1;
    }
};

template <typename R>
struct DBColumnMapping {
    DBColumnInfo info;
    std::function<DBValue(const R&)> encode;
    std::function<void(R&, const DBValue&)> decode;
};

// The column named `name` that stores the field `member`.
template <typename R, typename T>
DBColumnMapping<R> dbColumn(const char* name, T R::*member, DBConstraint constraint = DBConstraint::none) {
    return {{QString::fromLatin1(name), DBCodec<T>::type, constraint},
            [member](const R& record) { return DBCodec<T>::encode(record.*member); },
            [member](R& record, const DBValue& value) { record.*member = DBCodec<T>::decode(value); }};
}

template <typename R>
class DBColumnList {
  public:
    DBColumnList(const char* table, std::initializer_list<DBColumnMapping<R>> columns) : mappings_(columns) {
        schema_.name = QString::fromLatin1(table);
        for (const auto& mapping : mappings_) schema_.columns.append(mapping.info);
    }

    const DBTableSchema& schema() const { return schema_; }
    const DBColumnMapping<R>& operator[](int index) const { return mappings_[index]; }
    int indexOf(QStringView column) const { return schema_.indexOf(column); }

  private:
    QList<DBColumnMapping<R>> mappings_;
    DBTableSchema schema_;
};
