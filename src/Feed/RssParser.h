#pragma once
// Reads a feed document. RSS (0.91 to 2.0: a root "rss" element with a
// "channel"; 0.90 and 1.0: an RDF document whose channel, items and image are
// siblings) becomes an RssChannel; Atom and JSON feeds are recognised but not
// read; anything else is a failure with a readable reason. External entities
// are never fetched, and entity expansion is bounded by the XML reader.
#include <QByteArray>
#include <variant>

#include "Feed/RssChannel.h"

struct OtherFeedKind {};  // an Atom or JSON feed

struct FeedParseFailure {
    QString description;
};

using RssParseResult = std::variant<RssChannel, OtherFeedKind, FeedParseFailure>;

RssParseResult parseRssDocument(const QByteArray& document);
