#pragma once
// One RSS channel as a feed document states it. Texts are kept as written
// (dates and sizes included); fields the document leaves out stay absent.
#include <QList>
#include <QString>
#include <optional>

struct RssCategory {
    QString value;
    std::optional<QString> domain;

    bool operator==(const RssCategory&) const = default;
};

// A file attached to an item (a podcast's episode).
struct RssEnclosure {
    std::optional<QString> url;
    std::optional<QString> length;  // in bytes
    std::optional<QString> type;    // a MIME type

    bool operator==(const RssEnclosure&) const = default;
};

struct RssItem {
    std::optional<QString> title;
    std::optional<QString> link;
    std::optional<QString> description;
    std::optional<QString> author;   // else the Dublin Core creator
    std::optional<QString> pubDate;  // else the Dublin Core date
    std::optional<QString> guid;
    QList<RssCategory> categories;
    std::optional<RssEnclosure> enclosure;
    std::optional<QString> content;  // the full text (content:encoded), often HTML

    bool operator==(const RssItem&) const = default;
};

struct RssImage {
    std::optional<QString> url;
    std::optional<QString> title;
    std::optional<QString> link;
    std::optional<QString> width;
    std::optional<QString> height;
    std::optional<QString> description;

    bool operator==(const RssImage&) const = default;
};

struct RssChannel {
    std::optional<QString> title;
    std::optional<QString> link;
    std::optional<QString> description;
    std::optional<QString> language;
    std::optional<QString> pubDate;
    std::optional<QString> lastBuildDate;
    std::optional<RssImage> image;
    QList<RssItem> items;

    bool operator==(const RssChannel&) const = default;

    // The channel for scripts as compact JSON text: present fields only, "items" always.
    QString toJsonText() const;
};
