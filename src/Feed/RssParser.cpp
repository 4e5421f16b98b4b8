/*
 * Recognises what kind of feed a document is and reads the RSS kinds into an RssChannel. JSON is
 * sorted out first, then the root element selects the plain RSS or the RDF reader; both hand their
 * elements to FeedElements, which shares their stream reader. Each reading method starts on an
 * element's start tag and leaves the reader on its end tag, and the loops depend on that. Atom and
 * JSON feeds are reported as another kind, not as failures.
 */
#include "Feed/RssParser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

namespace {

// Namespaces are compared as exact text, so the closing '#' or '/' belongs to them.
const QLatin1String kAtomNamespace("http://www.w3.org/2005/Atom");
const QLatin1String kRdfNamespace("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QLatin1String kRss10Namespace("http://purl.org/rss/1.0/");
const QLatin1String kRss090Namespace("http://my.netscape.com/rdf/simple/0.9/");
const QLatin1String kContentNamespace("http://purl.org/rss/1.0/modules/content/");
const QLatin1String kDublinCoreNamespace("http://purl.org/dc/elements/1.1/");
// Only the beginning is compared, so every version of the format matches.
const QLatin1String kJsonFeedVersionPrefix("https://jsonfeed.org/version/");

// No XML document can begin with '{', so one character after any white space decides.
bool looksLikeJson(const QByteArray& document) {
    const QByteArray trimmed = document.trimmed();
    return trimmed.startsWith('{');
}

// Broken JSON gives an empty object, whose missing version reads as empty text and fails the
// prefix test.
bool isJsonFeed(const QByteArray& document) {
    const QJsonObject object = QJsonDocument::fromJson(document).object();
    return object.value(QStringLiteral("version")).toString().startsWith(kJsonFeedVersionPrefix);
}

// Keeps absent and empty apart: a missing attribute gives nothing, a blank one an empty string.
std::optional<QString> attribute(const QXmlStreamAttributes& attributes, QLatin1String name) {
    if (!attributes.hasAttribute(name)) return std::nullopt;
    return attributes.value(name).toString().trimmed();
}

// The elements of one feed. RSS 0.91 to 2.0 write theirs without a namespace,
// RSS 0.90 and 1.0 in a namespace of their own; only those are the feed's
// fields ("atom:link" inside a channel must not replace its "link").
class FeedElements {
  public:
    // The namespace is empty for plain RSS. The reader is kept by reference and must outlive this
    // object.
    FeedElements(QXmlStreamReader& reader, QString feedNamespace)
        : reader_(reader), namespace_(std::move(feedNamespace)) {}

    // Every branch has to consume its child to the end tag. A child left open would have its own
    // end tag taken for the channel's, and the loop would stop early. When a field is repeated,
    // the last one wins.
    RssChannel readChannel() {
        RssChannel channel;
        while (reader_.readNextStartElement()) {
            if (isOwn(QLatin1String("item"))) {
                channel.items.append(readItem());
            } else if (isOwn(QLatin1String("image"))) {
                // A later image replaces an earlier one, even with nothing when it has no fields
                // of its own.
                channel.image = readImage();
            } else if (!readText({{QLatin1String("title"), &channel.title},
                                  {QLatin1String("link"), &channel.link},
                                  {QLatin1String("description"), &channel.description},
                                  {QLatin1String("language"), &channel.language},
                                  {QLatin1String("pubDate"), &channel.pubDate},
                                  {QLatin1String("lastBuildDate"), &channel.lastBuildDate}})) {
                // Skips the element with all its children, so a "title" nested in a foreign
                // element cannot be taken for the channel's.
                reader_.skipCurrentElement();
            }
        }
        return channel;
    }

    RssItem readItem() {
        RssItem item;
        // Kept apart until the item ends, so that the feed's own fields win wherever they stand in
        // the item.
        std::optional<QString> creator;
        std::optional<QString> date;
        while (reader_.readNextStartElement()) {
            if (isOwn(QLatin1String("category"))) {
                // Read before text(), which moves the reader to the end tag, where the attributes
                // are gone.
                const std::optional<QString> domain = attribute(reader_.attributes(), QLatin1String("domain"));
                item.categories.append({text(), domain});
            } else if (isOwn(QLatin1String("enclosure"))) {
                const QXmlStreamAttributes attributes = reader_.attributes();
                // An item holds one enclosure, so the last one in the document stays.
                item.enclosure = RssEnclosure{attribute(attributes, QLatin1String("url")),
                                              attribute(attributes, QLatin1String("length")),
                                              attribute(attributes, QLatin1String("type"))};
                reader_.skipCurrentElement();
            } else if (isIn(kContentNamespace, QLatin1String("encoded"))) {
                item.content = text();
            } else if (isIn(kDublinCoreNamespace, QLatin1String("creator"))) {
                creator = text();
            } else if (isIn(kDublinCoreNamespace, QLatin1String("date"))) {
                date = text();
            } else if (!readText({{QLatin1String("title"), &item.title},
                                  {QLatin1String("link"), &item.link},
                                  {QLatin1String("description"), &item.description},
                                  {QLatin1String("author"), &item.author},
                                  {QLatin1String("pubDate"), &item.pubDate},
                                  {QLatin1String("guid"), &item.guid}})) {
                reader_.skipCurrentElement();
            }
        }
        // RSS 1.0 feeds name the author and date through Dublin Core only.
        if (!item.author) item.author = creator;
        // Only an absent field falls back: a "pubDate" that is present but empty stays empty.
        if (!item.pubDate) item.pubDate = date;
        return item;
    }

    // Nothing for an image that only refers to one elsewhere (RSS 1.0's channel does).
    std::optional<RssImage> readImage() {
        RssImage image;
        while (reader_.readNextStartElement()) {
            if (!readText({{QLatin1String("url"), &image.url},
                           {QLatin1String("title"), &image.title},
                           {QLatin1String("link"), &image.link},
                           {QLatin1String("width"), &image.width},
                           {QLatin1String("height"), &image.height},
                           {QLatin1String("description"), &image.description}})) {
                reader_.skipCurrentElement();
            }
        }
        // Equal to a default image means that no field was present. A single empty "url" element
        // is enough to keep the image.
        if (image == RssImage{}) return std::nullopt;
        return image;
    }

  private:
    // Compares the namespace itself, so the prefix a document chose for it does not matter.
    bool isIn(QLatin1String elementNamespace, QLatin1String name) const {
        return reader_.namespaceUri() == elementNamespace && reader_.name() == name;
    }
    bool isOwn(QLatin1String name) const { return reader_.namespaceUri() == namespace_ && reader_.name() == name; }

    // Child elements are included because some feeds put unescaped markup into descriptions. Their
    // text is kept and their tags are lost; the reader's default would raise an error and cost the
    // whole feed.
    QString text() { return reader_.readElementText(QXmlStreamReader::IncludeChildElements).trimmed(); }

    // Reads the current element's text when it is one of the named fields.
    bool readText(std::initializer_list<std::pair<QLatin1String, std::optional<QString>*>> fields) {
        // On true the element has been consumed; on false the reader has not moved, and the caller
        // must skip the element itself.
        for (const auto& [name, target] : fields) {
            if (isOwn(name)) {
                *target = text();
                return true;
            }
        }
        return false;
    }

    // The same reader the caller loops with, so progress made here is seen there.
    QXmlStreamReader& reader_;
    QString namespace_;
};

// The channel of an "rss" root; the first one counts.
std::optional<RssChannel> readRss(QXmlStreamReader& reader) {
    std::optional<RssChannel> channel;
    // The empty namespace makes isOwn() accept only elements without one.
    FeedElements elements(reader, QString());
    while (reader.readNextStartElement()) {
        // Later channels are skipped whole, so their items are not merged into the first.
        if (!channel && reader.namespaceUri().isEmpty() && reader.name() == QLatin1String("channel")) {
            channel = elements.readChannel();
        } else {
            reader.skipCurrentElement();
        }
    }
    return channel;
}

// The channel of an RDF root, with the items and image that stand beside it.
std::optional<RssChannel> readRdf(QXmlStreamReader& reader) {
    std::optional<RssChannel> channel;
    // Items and image are gathered apart because they are siblings of the channel and may come
    // before it.
    QList<RssItem> items;
    std::optional<RssImage> image;
    while (reader.readNextStartElement()) {
        const QStringView elementNamespace = reader.namespaceUri();
        // Other vocabularies may stand beside the channel in RDF; their elements are passed over.
        if (elementNamespace != kRss10Namespace && elementNamespace != kRss090Namespace) {
            reader.skipCurrentElement();
            continue;
        }
        // Made anew for each element, so its fields must be in the same namespace as the element
        // itself. The name is copied because the view points into the reader, which is about to
        // move on.
        FeedElements elements(reader, elementNamespace.toString());
        if (!channel && reader.name() == QLatin1String("channel")) {
            channel = elements.readChannel();
        } else if (reader.name() == QLatin1String("item")) {
            items.append(elements.readItem());
        } else if (reader.name() == QLatin1String("image")) {
            image = elements.readImage();
        } else {
            reader.skipCurrentElement();
        }
    }
    // Items alone do not make a feed; the caller then reports the missing channel.
    if (!channel) return std::nullopt;
    // Items found inside the channel, if any, come before those beside it.
    channel->items.append(std::move(items));
    // The image beside the channel holds the actual fields, so it replaces what the channel gave;
    // without one the channel's own stays.
    if (image) channel->image = std::move(image);
    return channel;
}

// Must be called while the reader still stands where it failed, since the position is read from
// it.
FeedParseFailure xmlFailure(const QXmlStreamReader& reader) {
    return {QStringLiteral("%1 (line %2, column %3)")
                .arg(reader.errorString())
                .arg(reader.lineNumber())
                .arg(reader.columnNumber())};
}

}  // namespace

// Kinds are tested from the cheapest sign to the root element, and the content is read only for
// the two RSS forms.
RssParseResult parseRssDocument(const QByteArray& document) {
    if (looksLikeJson(document)) {
        if (isJsonFeed(document)) return OtherFeedKind{};
        return FeedParseFailure{QStringLiteral("The document is not a feed.")};
    }
    QXmlStreamReader reader(document);
    // Moves to the root's start tag; false means that none was reached, because of an error or an
    // empty document.
    if (!reader.readNextStartElement()) {
        return reader.hasError() ? xmlFailure(reader) : FeedParseFailure{QStringLiteral("The document is empty.")};
    }
    // Decided by the root alone: the rest of an Atom document is not read, so damage further down
    // goes unnoticed here.
    if (reader.name() == QLatin1String("feed") && reader.namespaceUri() == kAtomNamespace) return OtherFeedKind{};
    std::optional<RssChannel> channel;
    if (reader.namespaceUri().isEmpty() && reader.name() == QLatin1String("rss")) {
        channel = readRss(reader);
    } else if (reader.namespaceUri() == kRdfNamespace && reader.name() == QLatin1String("RDF")) {
        channel = readRdf(reader);
    } else {
        return FeedParseFailure{QStringLiteral("The document is not a feed.")};
    }
    // Read to the end so that a document broken after its channel is refused too.
    while (!reader.atEnd()) reader.readNext();
    // Tested before the channel, because a broken document can leave a partly filled one, and the
    // position of the damage says more than a missing channel.
    if (reader.hasError()) return xmlFailure(reader);
    if (!channel) return FeedParseFailure{QStringLiteral("The feed has no channel.")};
    // Moved into the result, which spares a copy of the texts and items.
    return std::move(*channel);
}
