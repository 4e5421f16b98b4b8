#pragma once
// One clipboard-history entry: what one clipboard item held, when it was
// copied and from which application. An entry is a file (`filePath`), a text
// (`string`) or an image (`imageCacheKey`, `thumbnailCacheKey`); `cachedData`
// keeps every type the item offered. The entries of one clipboard change
// share their `timestamp` and form a group.
//
// Each row has a key of its own (`entryID`), so deleting an entry never takes
// another row with it. The history keeps entries without their bytes: it
// reads the summary columns only, holding at most `kPreviewLength` characters
// of `string` and no `cachedData`; `withContent()` reads the rest. The
// summary columns come first in the table, so reading them never walks
// through the large values. An entry's key and digest are held as their
// bytes (the table stores them as texts), so a listed entry costs little more
// than its texts.
#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <optional>

#include "DataModel/DBTable.h"

struct PasteboardItem;

// What the history knows of the application a copy came from.
struct PasteboardSource {
    std::optional<QString> name;
    std::optional<QString> identifier;
    bool hasIcon = false;
};

struct WPasteboard : DBTable<WPasteboard> {
    enum class Kind { file, text, image };

    static constexpr qsizetype kMaxTypeBytes = 10 * 1024 * 1024;
    static constexpr qsizetype kPreviewLength = 2000;
    using Digest = std::array<char, 32>;  // SHA-256

    QUuid entryID;
    std::optional<QDateTime> timestamp;
    QMap<QString, QByteArray> cachedData;  // every type the item offered, by MIME type
    Digest contentDigest{};                // over cachedData, for equality without the bytes
    std::optional<QString> string;
    std::optional<qint64> stringLength;  // characters of the whole `string`, which the history cuts
    std::optional<QString> imageCacheKey;
    std::optional<QString> thumbnailCacheKey;  // not stored: entries read back have none
    std::optional<QString> filePath;
    std::optional<QString> sourceAppName;
    std::optional<QString> sourceAppId;
    std::optional<QString> sourceAppIconCacheKey;

    static const DBColumnList<WPasteboard>& columns();
    // Every column but the full text and the bytes.
    static QStringList summaryColumns();

    // The entry of one clipboard item, or none when one type holds more than
    // kMaxTypeBytes or the item has no local file, plain text or image type.
    // `now` names the image ("PasteboardImage <seconds since 1970>").
    static std::optional<WPasteboard> make(const PasteboardItem& item, const PasteboardSource& source,
                                           const QDateTime& receiveDate, const QDateTime& now);

    static Digest digestOf(const QMap<QString, QByteArray>& data);
    static QString imageKeyAt(const QDateTime& time);
    static QString iconKeyOf(const QString& applicationId);
    // The thumbnail's key of an image key (what `thumbnailCacheKey` holds before the row is stored).
    static QString thumbnailKeyOf(const QString& imageKey);

    Kind kind() const;
    // The bytes of the first image type the entry holds, for decoding.
    QByteArray imageData() const;
    // The entry as the history keeps it: no bytes, the text cut to its preview.
    WPasteboard summary() const;
    // The summaries of every stored entry, oldest first, read a page at a time so that
    // other threads' statements wait for one page at most. Entries of one application
    // share its texts.
    static QList<WPasteboard> storedHistory();
    // Deletes the rows of these entries, by their own keys, in one transaction.
    static bool removeEntries(const QList<WPasteboard>& entries);
    // The stored entry with its full text and bytes; none when its row is gone.
    std::optional<WPasteboard> withContent() const;

    // Two files are equal by path; anything else by the types and bytes offered.
    bool operator==(const WPasteboard& other) const;
    // What equal entries share, for finding one without comparing every entry:
    // a hash of the file's path, else of the digest (equal bytes always make the
    // same kind). Unequal entries may share it too.
    size_t equalityHash() const;
};
