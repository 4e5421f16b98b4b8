#include "Feed/RssParser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

namespace {

const QLatin1String kAtomNamespace("http://www.w3.org/2005/Atom");
const QLatin1String kJsonFeedVersionPrefix("https://jsonfeed.org/version/");

bool looksLikeJson(const QByteArray& document) {
    const QByteArray trimmed = document.trimmed();
    return trimmed.startsWith('{');
}

bool isJsonFeed(const QByteArray& document) {
    const QJsonObject object = QJsonDocument::fromJson(document).object();
    return object.value(QStringLiteral("version")).toString().startsWith(kJsonFeedVersionPrefix);
}

// Only elements without a namespace are RSS's own: "atom:link" inside a
// channel must not replace its "link".
bool isPlain(const QXmlStreamReader& reader, QLatin1String name) {
    return reader.namespaceUri().isEmpty() && reader.name() == name;
}

// Reads the current element's text when it is one of the named fields.
bool readField(QXmlStreamReader& reader, std::initializer_list<std::pair<QLatin1String, std::optional<QString>*>> fields) {
    for (const auto& [name, target] : fields) {
        if (isPlain(reader, name)) {
            *target = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            return true;
        }
    }
    return false;
}

RssItem readItem(QXmlStreamReader& reader) {
    RssItem item;
    while (reader.readNextStartElement()) {
        if (!readField(reader, {{QLatin1String("title"), &item.title},
                                {QLatin1String("link"), &item.link},
                                {QLatin1String("description"), &item.description},
                                {QLatin1String("author"), &item.author},
                                {QLatin1String("pubDate"), &item.pubDate},
                                {QLatin1String("guid"), &item.guid}})) {
            reader.skipCurrentElement();
        }
    }
    return item;
}

RssChannel readChannel(QXmlStreamReader& reader) {
    RssChannel channel;
    while (reader.readNextStartElement()) {
        if (isPlain(reader, QLatin1String("item"))) {
            channel.items.append(readItem(reader));
        } else if (!readField(reader, {{QLatin1String("title"), &channel.title},
                                       {QLatin1String("link"), &channel.link},
                                       {QLatin1String("description"), &channel.description},
                                       {QLatin1String("language"), &channel.language},
                                       {QLatin1String("pubDate"), &channel.pubDate},
                                       {QLatin1String("lastBuildDate"), &channel.lastBuildDate}})) {
            reader.skipCurrentElement();
        }
    }
    return channel;
}

FeedParseFailure xmlFailure(const QXmlStreamReader& reader) {
    return {QStringLiteral("%1 (line %2, column %3)")
                .arg(reader.errorString())
                .arg(reader.lineNumber())
                .arg(reader.columnNumber())};
}

}  // namespace

RssParseResult parseRssDocument(const QByteArray& document) {
    if (looksLikeJson(document)) {
        if (isJsonFeed(document)) return OtherFeedKind{};
        return FeedParseFailure{QStringLiteral("The document is not a feed.")};
    }
    QXmlStreamReader reader(document);
    if (!reader.readNextStartElement()) {
        return reader.hasError() ? xmlFailure(reader) : FeedParseFailure{QStringLiteral("The document is empty.")};
    }
    if (reader.name() == QLatin1String("feed") && reader.namespaceUri() == kAtomNamespace) return OtherFeedKind{};
    if (!isPlain(reader, QLatin1String("rss"))) return FeedParseFailure{QStringLiteral("The document is not a feed.")};

    std::optional<RssChannel> channel;
    while (reader.readNextStartElement()) {
        if (!channel && isPlain(reader, QLatin1String("channel"))) {
            channel = readChannel(reader);
        } else {
            reader.skipCurrentElement();
        }
    }
    // Read to the end so that a document broken after its channel is refused too.
    while (!reader.atEnd()) reader.readNext();
    if (reader.hasError()) return xmlFailure(reader);
    if (!channel) return FeedParseFailure{QStringLiteral("The feed has no channel.")};
    return *channel;
}
