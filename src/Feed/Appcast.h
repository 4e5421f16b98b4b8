#pragma once
// The application's update feed: an RSS 2.0 channel whose items are releases.
// An item gives its build version in a `version` element or an enclosure
// attribute of that local name (any namespace), its display version in
// `shortVersionString` the same way, the one system it is for in `os` (every
// system when absent), its page in `link` and its package in the enclosure's
// `url`. Documents that declare a document type or exceed kMaxAppcastBytes are
// refused unread.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>
#include <variant>
#include <vector>

constexpr qint64 kMaxAppcastBytes = 1024 * 1024;

struct AppcastItem {
    QString version;
    std::optional<QString> shortVersion;
    std::optional<QUrl> link;     // the release's page
    std::optional<QUrl> fileURL;  // its package

    QString displayVersion() const { return shortVersion.value_or(version); }
    // For log lines: feed texts with control characters escaped.
    QString description() const;
};

struct Appcast {
    std::optional<QString> title;
    std::vector<AppcastItem> items;  // only this system's, each with a version

    // The item of the highest version newer than `installedVersion`.
    std::optional<AppcastItem> newestAfter(const QString& installedVersion) const;
    QString description() const;
};

struct AppcastFailure {
    QString reason;
};

std::variant<Appcast, AppcastFailure> parseAppcast(const QByteArray& document);
