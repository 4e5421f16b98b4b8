#include "DataModel/WPasteboard.h"

#include <QCryptographicHash>
#include <QUuid>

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
                return Codec::encode(entry.string ? std::optional(entry.string->left(WPasteboard::kPreviewLength))
                                                  : std::nullopt);
            },
            [](WPasteboard& entry, const DBValue& value) {
                if (!entry.string) entry.string = Codec::decode(value);
            }};
}

std::optional<QString> plainText(const PasteboardItem& item) {
    for (QLatin1StringView type : {PasteboardType::utf8String, PasteboardType::string}) {
        if (item.has(type)) return QString::fromUtf8(item.data(type));
    }
    return std::nullopt;
}

}  // namespace

const DBColumnList<WPasteboard>& WPasteboard::columns() {
    static const DBColumnList<WPasteboard> list{
        "WPasteboard",
        {
            dbColumn("entryID", &WPasteboard::entryID, DBConstraint::unique),
            dbColumn("timestamp", &WPasteboard::timestamp),
            dbColumn("contentDigest", &WPasteboard::contentDigest),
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
    entry.entryID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.timestamp = receiveDate;
    for (const auto& [type, bytes] : item.types) {
        if (bytes.isEmpty()) continue;
        if (bytes.size() > kMaxTypeBytes) return std::nullopt;
        entry.cachedData.insert(type, bytes);
    }
    entry.contentDigest = digestOf(entry.cachedData);
    entry.sourceAppName = source.name;
    entry.sourceAppId = source.identifier;
    if (source.hasIcon && source.identifier) entry.sourceAppIconCacheKey = iconKeyOf(*source.identifier);

    const QStringList files = localFilesOf(item.data(PasteboardType::fileURL));
    if (!files.isEmpty()) {
        entry.filePath = files.first();
    } else if (auto text = plainText(item)) {
        entry.stringLength = characterCount(*text);
        entry.string = std::move(text);
    } else if (!entry.imageData().isEmpty()) {
        entry.imageCacheKey = imageKeyAt(now);
        entry.thumbnailCacheKey = thumbnailKeyOf(*entry.imageCacheKey);
    } else {
        return std::nullopt;
    }
    return entry;
}

QString WPasteboard::digestOf(const QMap<QString, QByteArray>& data) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (auto type = data.cbegin(); type != data.cend(); ++type) {
        // Lengths first, so no two different maps hash the same sequence of bytes.
        const QByteArray name = type.key().toUtf8();
        hash.addData(QByteArray::number(name.size()) + ':' + name + QByteArray::number(type.value().size()) + ':');
        hash.addData(type.value());
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString WPasteboard::imageKeyAt(const QDateTime& time) {
    return QStringLiteral("PasteboardImage ") +
           shortestDecimalText(static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0);
}

QString WPasteboard::iconKeyOf(const QString& applicationId) { return QStringLiteral("App icon ") + applicationId; }

QString WPasteboard::thumbnailKeyOf(const QString& imageKey) { return imageKey + QStringLiteral("_w200"); }

WPasteboard::Kind WPasteboard::kind() const {
    if (filePath) return Kind::file;
    if (string) return Kind::text;
    return Kind::image;
}

QByteArray WPasteboard::imageData() const {
    for (const QString& type : PasteboardType::imageTypes()) {
        if (cachedData.contains(type)) return cachedData.value(type);
    }
    return {};
}

WPasteboard WPasteboard::summary() const {
    WPasteboard entry = *this;
    entry.cachedData.clear();
    if (entry.string) entry.string = entry.string->left(kPreviewLength);
    return entry;
}

bool WPasteboard::removeEntries(const QList<WPasteboard>& entries) {
    // Bounded lists of bound values stay well below SQLite's limit on parameters.
    constexpr qsizetype kChunk = 500;
    bool removed = true;
    try {
        MainDB::shared().run([&](SQLite::Database&) {
            for (qsizetype first = 0; first < entries.size(); first += kChunk) {
                QStringList keys;
                for (const WPasteboard& entry : entries.mid(first, kChunk)) keys.append(entry.entryID);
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
    std::optional<WPasteboard> stored = findOne({col(u"entryID") == entryID});
    if (stored) stored->thumbnailCacheKey = thumbnailCacheKey;
    return stored;
}

bool WPasteboard::operator==(const WPasteboard& other) const {
    if (filePath && other.filePath) {
        return filePath->normalized(QString::NormalizationForm_C) ==
               other.filePath->normalized(QString::NormalizationForm_C);
    }
    return contentDigest == other.contentDigest;
}

QString WPasteboard::equalityKey() const {
    if (filePath) return QStringLiteral("file:") + filePath->normalized(QString::NormalizationForm_C);
    // The digest itself, shared rather than copied: the history keeps a key per entry, and a
    // digest (hexadecimal) never begins as a file's key does.
    return contentDigest;
}
