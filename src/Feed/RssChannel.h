#pragma once
// One RSS channel as a feed document states it. Texts are kept as written
// (dates included); fields the document leaves out stay absent.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct RssItem {
    std::optional<QString> title;
    std::optional<QString> link;
    std::optional<QString> description;
    std::optional<QString> author;
    std::optional<QString> pubDate;
    std::optional<QString> guid;

    bool operator==(const RssItem&) const = default;
};

struct RssChannel {
    std::optional<QString> title;
    std::optional<QString> link;
    std::optional<QString> description;
    std::optional<QString> language;
    std::optional<QString> pubDate;
    std::optional<QString> lastBuildDate;
    QList<RssItem> items;

    bool operator==(const RssChannel&) const = default;

    // The channel for scripts: present fields only, "items" always.
    QJsonObject toJson() const;
};
