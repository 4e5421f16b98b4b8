/*
 * Turns the bytes of an update feed into an Appcast and picks the release to offer. Parsing first
 * checks size, prolog and root, then walks channel and items with one shared stream reader, each
 * helper consuming the element it was called on. Items for other systems or without a version are
 * dropped on the way, so the choice of the newest compares versions only. An XML error anywhere up
 * to the end of the root discards everything read so far.
 */
#include "Feed/Appcast.h"

#include <QXmlStreamReader>

#include "Feed/AppcastVersion.h"
#include "Util/LoggableURL.h"

namespace {

constexpr QLatin1StringView kThisSystem("linux");

// The system name stays outside AppcastItem because it only decides whether the item is kept.
struct ItemFields {
    AppcastItem item;
    std::optional<QString> os;
};

// Sets a field from an element or attribute of that local name; other names are ignored.
void takeField(ItemFields& fields, QStringView name, const QString& value) {
    // Elements and enclosure attributes both end here, so when a release states a field twice the
    // later one in the document wins.
    if (name == u"version") {
        fields.item.version = value.trimmed();
    } else if (name == u"shortVersionString") {
        fields.item.shortVersion = value.trimmed();
    } else if (name == u"os") {
        fields.os = value.trimmed();
    }
}

std::optional<QUrl> webAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // An address without a scheme is relative and could not be opened by itself, so it counts as
    // absent.
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    return url;
}

// Expects the reader on the item's start tag and leaves it on the end tag. Names are compared
// without their namespace.
ItemFields readItem(QXmlStreamReader& reader) {
    ItemFields fields;
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        if (name == u"enclosure") {
            // The attributes must be read before skipCurrentElement() moves the reader off the
            // enclosure.
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (attribute.name() == u"url") {
                    fields.item.fileURL = webAddress(attribute.value().toString());
                } else {
                    takeField(fields, attribute.name(), attribute.value().toString());
                }
            }
            reader.skipCurrentElement();
        } else if (name == u"link") {
            fields.item.link = webAddress(reader.readElementText());
        } else if (name == u"version" || name == u"shortVersionString" || name == u"os") {
            // readElementText() raises a reader error on a child element, which makes
            // parseAppcast() refuse the whole feed.
            takeField(fields, name, reader.readElementText());
        } else {
            reader.skipCurrentElement();
        }
    }
    return fields;
}

bool isForThisSystem(const ItemFields& fields) {
    // An empty name counts like an absent one, and "Linux" matches as well as "linux".
    return !fields.os || fields.os->isEmpty() || fields.os->compare(kThisSystem, Qt::CaseInsensitive) == 0;
}

void readChannel(QXmlStreamReader& reader, Appcast& appcast) {
    while (reader.readNextStartElement()) {
        if (reader.name() == u"title") {
            appcast.title = reader.readElementText().trimmed();
        } else if (reader.name() == u"item") {
            ItemFields fields = readItem(reader);
            // Without a version an item could not be ordered against the installed one.
            if (isForThisSystem(fields) && !fields.item.version.isEmpty()) appcast.items.push_back(fields.item);
        } else {
            reader.skipCurrentElement();
        }
    }
}

QString described(const std::optional<QString>& text) {
    return text ? QLatin1Char('"') + escapedControlCharacters(*text) + QLatin1Char('"') : QStringLiteral("nil");
}

}  // namespace

std::variant<Appcast, AppcastFailure> parseAppcast(const QByteArray& document) {
    // Checked before any parsing; a document of exactly the limit is still accepted.
    if (document.size() > kMaxAppcastBytes)
        return AppcastFailure{QStringLiteral("The feed is larger than %1 MB.").arg(kMaxAppcastBytes / (1024 * 1024))};
    QXmlStreamReader reader(document);
    // The prolog is read token by token: a document type could declare entities.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
        if (reader.tokenType() == QXmlStreamReader::DTD)
            return AppcastFailure{QStringLiteral("The feed declares a document type.")};
    }
    if (reader.hasError()) return AppcastFailure{QStringLiteral("The feed is not XML: ") + reader.errorString()};
    if (reader.name() != u"rss") return AppcastFailure{QStringLiteral("The feed is not an RSS feed.")};

    Appcast appcast;
    // Several channels are merged: their items add up and the last title stays.
    while (reader.readNextStartElement()) {
        if (reader.name() == u"channel") {
            readChannel(reader, appcast);
        } else {
            reader.skipCurrentElement();
        }
    }
    // The loops above end in the same way at an error and at the end tag, so only this check tells
    // a complete feed from a broken one.
    if (reader.hasError()) {
        return AppcastFailure{QStringLiteral("The feed is not well-formed at line %1: %2")
                                  .arg(reader.lineNumber())
                                  .arg(reader.errorString())};
    }
    return appcast;
}

std::optional<AppcastItem> Appcast::newestAfter(const QString& installedVersion) const {
    const AppcastItem* newest = nullptr;
    for (const AppcastItem& item : items) {
        // With "1.9" installed, "1.9.0" is skipped as equal and "1.10" is kept.
        if (compareAppcastVersions(item.version, installedVersion) <= 0) continue;
        // The strict comparison keeps the earlier of two items with equal versions.
        if (newest == nullptr || compareAppcastVersions(item.version, newest->version) > 0) newest = &item;
    }
    return newest ? std::optional<AppcastItem>(*newest) : std::nullopt;
}

QString Appcast::description() const {
    return QStringLiteral("Appcast(title: %1, items: %2)").arg(described(title)).arg(items.size());
}

QString AppcastItem::description() const {
    return QStringLiteral("AppcastItem(version: %1, shortVersion: %2, link: %3)")
        .arg(described(version), described(shortVersion), link ? loggableURL(link->toString()) : QStringLiteral("nil"));
}
