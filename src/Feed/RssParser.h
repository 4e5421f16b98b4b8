#pragma once
// Reads a feed document. RSS (a root "rss" element with a "channel") becomes
// an RssChannel; Atom and JSON feeds are recognised but not read; anything
// else is a failure with a readable reason. External entities are never
// fetched, and entity expansion is bounded by the XML reader.
#include <QByteArray>
#include <variant>

#include "Feed/RssChannel.h"

struct OtherFeedKind {};  // an Atom or JSON feed

struct FeedParseFailure {
    QString description;
};

using RssParseResult = std::variant<RssChannel, OtherFeedKind, FeedParseFailure>;

RssParseResult parseRssDocument(const QByteArray& document);
