/*
 * Writes a row's identifier and index as two MIME entries, and reads such an integer back from
 * dropped data. The index travels as decimal text, so 12 is stored as "12".
 */
#include "UI/VxPasteboardWriter.h"

namespace {

const QString kPlainText = QStringLiteral("text/plain");

}  // namespace

QStringList VxPasteboardWriter::writableTypes() { return {kPlainText, kTableViewIndexType}; }

std::optional<QByteArray> VxPasteboardWriter::data(const QString& type) const {
    if (type == kPlainText) return identifier_.toUtf8();
    if (type == kTableViewIndexType) return QByteArray::number(index_);
    return std::nullopt;
}

std::unique_ptr<QMimeData> VxPasteboardWriter::mimeData() const {
    auto mime = std::make_unique<QMimeData>();
    // Dereferencing is valid because data() has an answer for both types that writableTypes()
    // lists.
    for (const QString& type : writableTypes()) mime->setData(type, *data(type));
    return mime;
}

std::optional<qint64> propertyListInteger(const QMimeData& data, const QString& type) {
    if (!data.hasFormat(type)) return std::nullopt;
    bool ok = false;
    const qint64 value = data.data(type).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}
