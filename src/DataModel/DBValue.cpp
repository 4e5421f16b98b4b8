/*
 * Packs the two container field types into one column each: a text list as compact JSON text, a
 * byte dictionary as a CBOR blob. Decoding is lenient: a stored value of another type gives an
 * empty container, and entries of an unexpected type are dropped.
 */
#include "DataModel/DBValue.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>

DBValue DBCodec<QStringList>::encode(const QStringList& value) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact));
}

QStringList DBCodec<QStringList>::decode(const DBValue& value) {
    const auto* text = std::get_if<QString>(&value);
    if (text == nullptr) return {};
    QStringList list;
    // Text that does not parse gives a document whose array is empty, so the loop adds nothing.
    // The text ["a",1,"b"] reads back as a and b.
    for (const QJsonValue& element : QJsonDocument::fromJson(text->toUtf8()).array()) {
        if (element.isString()) list.append(element.toString());
    }
    return list;
}

DBValue DBCodec<QMap<QString, QByteArray>>::encode(const QMap<QString, QByteArray>& value) {
    QCborMap map;
    for (auto it = value.cbegin(); it != value.cend(); ++it) map.insert(it.key(), it.value());
    return map.toCborValue().toCbor();
}

QMap<QString, QByteArray> DBCodec<QMap<QString, QByteArray>>::decode(const DBValue& value) {
    const auto* bytes = std::get_if<QByteArray>(&value);
    if (bytes == nullptr) return {};
    QMap<QString, QByteArray> result;
    const QCborMap map = QCborValue::fromCbor(*bytes).toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key().isString() && it.value().isByteArray())
            result.insert(it.key().toString(), it.value().toByteArray());
    }
    return result;
}
