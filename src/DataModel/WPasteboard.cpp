/*
 * Builds clipboard-history entries from clipboard items, maps them to table rows and reads them
 * back in two depths. `make` collects the offered types, digests them and settles on file, text or
 * image, in that order. `storedHistory` reads the rows without full text and bytes; `withContent`
 * later fetches one whole row by its `entryID`. Equality and `equalityHash` rest on the file path
 * or the digest, so they also work on entries that carry no bytes.
 */
#include "DataModel/WPasteboard.h"

#include <QCryptographicHash>
#include <QSet>
#include <algorithm>
#include <cstring>

#include "DataModel/MainDB.h"
#include "DataModel/PasteboardItem.h"
#include "DataModel/PasteboardTypes.h"
#include "Util/CharacterCount.h"
#include "Util/Log.h"
#include "Util/TextFormatting.h"

namespace {

// The text preview column: the start of `string`. Read back it fills `string`
// unless the full text column is read as well, which comes later in the row.
DBColumnMapping<WPasteboard> previewColumn() {
    using Codec = DBCodec<std::optional<QString>>;
    return {{QStringLiteral("preview"), Codec::type, DBConstraint::none},
            [](const WPasteboard& entry) {
                // The cut counts UTF-16 units: a text of 2500 units is stored here as its first
                // 2000, a shorter one whole.
                return Codec::encode(entry.string ? std::optional(entry.string->left(WPasteboard::kPreviewLength))
                                                  : std::nullopt);
            },
            [](WPasteboard& entry, const DBValue& value) {
                // The guard keeps a text that is already set, so a preview can never replace the
                // full text with its shortened start.
                if (!entry.string) entry.string = Codec::decode(value);
            }};
}

// The key stored as its text (without braces), held as its bytes.
DBColumnMapping<WPasteboard> entryIDColumn() {
    return {{QStringLiteral("entryID"), DBColumnType::text, DBConstraint::unique},
            [](const WPasteboard& entry) { return DBValue(entry.entryID.toString(QUuid::WithoutBraces)); },
            [](WPasteboard& entry, const DBValue& value) {
                // A text that is no valid UUID gives the null UUID rather than an error.
                entry.entryID = QUuid::fromString(DBCodec<QString>::decode(value));
            }};
}

// The digest stored in hexadecimal, held as its bytes.
DBColumnMapping<WPasteboard> digestColumn() {
    return {{QStringLiteral("contentDigest"), DBColumnType::text, DBConstraint::none},
            [](const WPasteboard& entry) {
                // `fromRawData` borrows the digest's bytes without copying them; that holds
                // because `toHex` makes its own array within the same expression. The 32 bytes
                // become 64 characters.
                return DBValue(QString::fromLatin1(
                    QByteArray::fromRawData(entry.contentDigest.data(), entry.contentDigest.size()).toHex()));
            },
            [](WPasteboard& entry, const DBValue& value) {
                const QByteArray bytes = QByteArray::fromHex(DBCodec<QString>::decode(value).toLatin1());
                // Cleared first and copied up to the shorter of both sizes: a stored text of fewer
                // than 64 digits leaves zeros at the end, and a longer one cannot write past the
                // array.
                entry.contentDigest = {};
                std::copy_n(bytes.constData(), std::min(bytes.size(), qsizetype(entry.contentDigest.size())),
                            entry.contentDigest.begin());
            }};
}

std::optional<QString> plainText(const PasteboardItem& item) {
    // The order is a preference: `string` is looked at only when the item has no `utf8String`.
    for (QLatin1StringView type : {PasteboardType::utf8String, PasteboardType::string}) {
        if (item.has(type)) return QString::fromUtf8(item.data(type));
    }
    return std::nullopt;
}

}  // namespace

const DBColumnList<WPasteboard>& WPasteboard::columns() {
    // Built at the first call and shared by reference from then on; C++ makes concurrent first
    // calls wait until it is complete.
    static const DBColumnList<WPasteboard> list{
        "WPasteboard",
        {
            entryIDColumn(),
            dbColumn("timestamp", &WPasteboard::timestamp),
            digestColumn(),
            previewColumn(),
            dbColumn("stringLength", &WPasteboard::stringLength),
            dbColumn("imageCacheKey", &WPasteboard::imageCacheKey),
            dbColumn("filePath", &WPasteboard::filePath),
            dbColumn("sourceAppName", &WPasteboard::sourceAppName),
            dbColumn("sourceAppId", &WPasteboard::sourceAppId),
            dbColumn("sourceAppIconCacheKey", &WPasteboard::sourceAppIconCacheKey),
            dbColumn("string", &WPasteboard::string),
            dbColumn("cachedData", &WPasteboard::cachedData),
        }};
    return list;
}

QStringList WPasteboard::summaryColumns() {
    QStringList names;
    for (const DBColumnInfo& column : columns().schema().columns) {
        // Columns are excluded by name, so a newly added one is read with every summary unless it
        // is named here. `preview` stays in, as it is what fills `string` in a summary.
        if (column.name != u"string" && column.name != u"cachedData") names.append(column.name);
    }
    return names;
}

std::optional<WPasteboard> WPasteboard::make(const PasteboardItem& item, const PasteboardSource& source,
                                             const QDateTime& receiveDate, const QDateTime& now) {
    QStringList typeNames;
    for (const auto& type : item.types) typeNames.append(type.first);
    logInfo(QStringLiteral("Pasteboard item types: ") + typeNames.join(QStringLiteral(", ")));

    WPasteboard entry;
    entry.entryID = QUuid::createUuid();
    entry.timestamp = receiveDate;
    for (const auto& [type, bytes] : item.types) {
        // Types without bytes are left out, so they count neither for the digest nor as an image.
        if (bytes.isEmpty()) continue;
        // The limit holds for each type, not for their sum: two types of 8 MiB pass, while a
        // single one of 10 MiB and one byte rejects the whole item.
        if (bytes.size() > kMaxTypeBytes) return std::nullopt;
        entry.cachedData.insert(type, bytes);
    }
    // Must follow the loop, since the digest covers every type kept, including those that do not
    // decide the entry's kind.
    entry.contentDigest = digestOf(entry.cachedData);
    entry.sourceAppName = source.name;
    entry.sourceAppId = source.identifier;
    if (source.hasIcon && source.identifier) entry.sourceAppIconCacheKey = iconKeyOf(*source.identifier);

    const QStringList files = localFilesOf(item.data(PasteboardType::fileURL));
    if (!files.isEmpty()) {
        // Of several local files only the first one stands for the entry.
        entry.filePath = files.first();
    } else if (auto text = plainText(item)) {
        // Counted before the move empties `text`, and on the whole text, because `summary` and the
        // preview column shorten `string` later.
        entry.stringLength = characterCount(*text);
        entry.string = std::move(text);
    } else if (!entry.imageData().isEmpty()) {
        // Reached only without a file or plain text: an item offering both a text and a picture
        // becomes a text entry, and the picture's bytes merely stay in `cachedData`.
        entry.imageCacheKey = imageKeyAt(now);
        entry.thumbnailCacheKey = thumbnailKeyOf(*entry.imageCacheKey);
    } else {
        return std::nullopt;
    }
    return entry;
}

WPasteboard::Digest WPasteboard::digestOf(const QMap<QString, QByteArray>& data) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // QMap iterates in key order, so the order in which the types were offered does not change the
    // digest.
    for (auto type = data.cbegin(); type != data.cend(); ++type) {
        // Lengths first, so no two different maps hash the same sequence of bytes.
        const QByteArray name = type.key().toUtf8();
        // A type "a/b" holding the bytes "hi" is hashed as "3:a/b2:hi".
        hash.addData(QByteArray::number(name.size()) + ':' + name + QByteArray::number(type.value().size()) + ':');
        hash.addData(type.value());
    }
    Digest digest;
    const QByteArrayView result = hash.resultView();
    // Copies exactly the 32 bytes of a SHA-256 result; another algorithm would need another
    // `Digest` size.
    std::copy_n(result.data(), digest.size(), digest.begin());
    return digest;
}

QString WPasteboard::imageKeyAt(const QDateTime& time) {
    // Dividing as doubles keeps the fraction of a second: 1500 ms become 1.5.
    return QStringLiteral("PasteboardImage ") +
           shortestDecimalText(static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0);
}

QString WPasteboard::iconKeyOf(const QString& applicationId) { return QStringLiteral("App icon ") + applicationId; }

QString WPasteboard::thumbnailKeyOf(const QString& imageKey) { return imageKey + QStringLiteral("_w200"); }

WPasteboard::Kind WPasteboard::kind() const {
    // Tested in the order `make` decides, with image as what remains. It needs no bytes, so it
    // also works on summaries.
    if (filePath) return Kind::file;
    if (string) return Kind::text;
    return Kind::image;
}

QByteArray WPasteboard::imageData() const {
    // The order of `imageTypes()` decides which picture is used when several are held. A summary
    // has no bytes, so it gives an empty array even for an image entry.
    for (const QString& type : PasteboardType::imageTypes()) {
        if (cachedData.contains(type)) return cachedData.value(type);
    }
    return {};
}

WPasteboard WPasteboard::summary() const {
    WPasteboard entry = *this;
    entry.cachedData.clear();
    // `stringLength` and `contentDigest` are left as they are and still describe the full content.
    if (entry.string) entry.string = entry.string->left(kPreviewLength);
    return entry;
}

QList<WPasteboard> WPasteboard::storedHistory() {
    constexpr qint64 kPageRows = 500;
    QList<WPasteboard> entries = allInPages(kPageRows, summaryColumns());
    // Most copies come from a few applications: each of their texts is kept once.
    QSet<QString> texts;
    const auto share = [&texts](std::optional<QString>& text) {
        // `insert` returns the element already in the set when there is an equal one. Assigning it
        // makes this QString share that element's buffer, which reference counting keeps alive
        // after the set is gone.
        if (text) *text = *texts.insert(*text);
    };
    for (WPasteboard& entry : entries) {
        share(entry.sourceAppName);
        share(entry.sourceAppId);
        share(entry.sourceAppIconCacheKey);
    }
    return entries;
}

bool WPasteboard::removeEntries(const QList<WPasteboard>& entries) {
    // Bounded lists of bound values stay well below SQLite's limit on parameters.
    constexpr qsizetype kChunk = 500;
    bool removed = true;
    try {
        MainDB::shared().run([&](SQLite::Database&) {
            // 1200 entries are removed in lists of 500, 500 and 200; an empty list runs no
            // statement and counts as success.
            for (qsizetype first = 0; first < entries.size(); first += kChunk) {
                QStringList keys;
                for (const WPasteboard& entry : entries.mid(first, kChunk)) {
                    keys.append(entry.entryID.toString(QUuid::WithoutBraces));
                }
                // `remove` stands before `&&`, so it still runs after an earlier chunk has failed;
                // the other way round the first failure would skip all later chunks.
                removed = remove({col(u"entryID").in(keys)}) && removed;
            }
        });
    } catch (const std::exception& error) {
        logError(QStringLiteral("Error: ") + QString::fromUtf8(error.what()));
        return false;
    }
    return removed;
}

std::optional<WPasteboard> WPasteboard::withContent() const {
    std::optional<WPasteboard> stored = findOne({col(u"entryID") == entryID.toString(QUuid::WithoutBraces)});
    // The thumbnail key has no column, so it would be lost unless taken over from this entry.
    if (stored) stored->thumbnailCacheKey = thumbnailCacheKey;
    return stored;
}

bool WPasteboard::operator==(const WPasteboard& other) const {
    if (filePath && other.filePath) {
        // Normalized so that an accented letter compares equal whether it is written as one code
        // point or as a letter plus a combining mark.
        return filePath->normalized(QString::NormalizationForm_C) ==
               other.filePath->normalized(QString::NormalizationForm_C);
    }
    return contentDigest == other.contentDigest;
}

size_t WPasteboard::equalityHash() const {
    // Needs the same normalization as `operator==`; otherwise equal paths could get different
    // hashes and a lookup would miss them.
    if (filePath) return qHash(filePath->normalized(QString::NormalizationForm_C));
    // A digest's bytes are spread evenly already: its first ones are a hash.
    size_t hash = 0;
    // `memcpy` reads the first bytes as a number without requiring the char array to be aligned
    // for `size_t`.
    std::memcpy(&hash, contentDigest.data(), sizeof hash);
    return hash;
}
