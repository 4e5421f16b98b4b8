#pragma once
// The drag data of one table row, used to reorder rows by drag and drop: the row's
// identifier as plain text and its index under a private type.
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

inline const QString kTableViewIndexType = QStringLiteral("io.quillfen.tableViewIndex");

class VxPasteboardWriter {
  public:
    VxPasteboardWriter(QString identifier, qint64 index) : identifier_(std::move(identifier)), index_(index) {}

    // Plain text first, then the row-index type.
    static QStringList writableTypes();
    // The data of one type; nothing for a type this writer does not offer.
    std::optional<QByteArray> data(const QString& type) const;
    std::unique_ptr<QMimeData> mimeData() const;

  private:
    QString identifier_;
    qint64 index_;
};

// The integer stored under `type`; nothing when the type is missing or its data is not an integer.
std::optional<qint64> propertyListInteger(const QMimeData& data, const QString& type);
