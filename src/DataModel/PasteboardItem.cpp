/*
 * Converts between the toolkit's clipboard content and the per-item form the history records.
 * Reading filters the formats, then splits a list of two or more local files into items that share
 * every other format; writing joins the file lists again into one content object. Both directions
 * treat the URL list apart from other types, which are carried as plain bytes.
 */
#include "DataModel/PasteboardItem.h"

#include <QMimeData>
#include <QUrl>

#include "DataModel/PasteboardTypes.h"

namespace {

// Formats the toolkit lists that no owner offers as content: Qt's image
// stand-in and the requests of the X11 selection protocol itself.
bool isContentFormat(const QString& format) {
    static const QStringList kNotContent{QStringLiteral("application/x-qt-image"),
                                         QStringLiteral("TARGETS"),
                                         QStringLiteral("MULTIPLE"),
                                         QStringLiteral("TIMESTAMP"),
                                         QStringLiteral("SAVE_TARGETS"),
                                         QStringLiteral("DELETE"),
                                         QStringLiteral("INSERT_SELECTION"),
                                         QStringLiteral("INSERT_PROPERTY")};
    return !kNotContent.contains(format);
}

QList<QByteArray> localFileLines(const QByteArray& uriList) {
    QList<QByteArray> lines;
    for (const QByteArray& raw : uriList.split('\n')) {
        // Splitting at the line feed leaves the carriage return of a CRLF ending on the line;
        // trimming takes it off.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (QUrl(QString::fromUtf8(line)).isLocalFile()) lines.append(line);
    }
    return lines;
}

}  // namespace

QByteArray PasteboardItem::data(const QString& type) const {
    for (const auto& [name, bytes] : types) {
        if (name == type) return bytes;
    }
    return {};
}

bool PasteboardItem::has(const QString& type) const {
    return std::any_of(types.begin(), types.end(), [&](const auto& entry) { return entry.first == type; });
}

QStringList localFilesOf(const QByteArray& uriList) {
    QStringList files;
    for (const QByteArray& line : localFileLines(uriList)) files.append(QUrl(QString::fromUtf8(line)).toLocalFile());
    return files;
}

QList<PasteboardItem> pasteboardItems(const QMimeData& content) {
    PasteboardItem whole;
    for (const QString& format : content.formats()) {
        if (!isContentFormat(format)) continue;
        whole.types.append({format, content.data(format)});
    }
    const QList<QByteArray> files = localFileLines(whole.data(PasteboardType::fileURL));
    // With no or one local file the item keeps its URL list exactly as offered, comments and
    // remote URLs included.
    if (files.size() < 2) return {whole};

    QList<PasteboardItem> items;
    for (const QByteArray& file : files) {
        PasteboardItem item = whole;
        for (auto& [type, bytes] : item.types) {
            // Only the URL list is narrowed to this file; it ends in CRLF like a complete list, so
            // joined items stay on separate lines.
            if (type == PasteboardType::fileURL) bytes = file + "\r\n";
        }
        items.append(std::move(item));
    }
    return items;
}

bool carriesSecretHint(const QMimeData& content) {
    // A missing format gives empty bytes, which do not match; trimming accepts a trailing newline
    // after the word.
    return content.data(PasteboardType::passwordManagerHint).trimmed() == "secret";
}

// The returned object is newly allocated without a parent, so the caller must take ownership of
// it.
QMimeData* mimeDataOf(const QList<QMap<QString, QByteArray>>& items) {
    auto* content = new QMimeData();
    QByteArray uriList;
    for (const auto& item : items) {
        for (auto type = item.cbegin(); type != item.cend(); ++type) {
            if (type.key() == PasteboardType::fileURL) {
                // Adds a break only where the previous list lacks one; otherwise its last URL
                // would run into the next item's first.
                if (!uriList.isEmpty() && !uriList.endsWith('\n')) uriList += "\r\n";
                uriList += type.value();
            } else if (!content->hasFormat(type.key())) {
                content->setData(type.key(), type.value());
            }
        }
    }
    // Set after the loop, once the lists of all items have been joined.
    if (!uriList.isEmpty()) content->setData(PasteboardType::fileURL, uriList);
    return content;
}
