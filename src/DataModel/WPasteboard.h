#pragma once
// The stored part of one clipboard-history entry. The table has no key of its
// own; entries of one clipboard change share their timestamp.
#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>

#include "DataModel/DBTable.h"

struct WPasteboard : DBTable<WPasteboard> {
    std::optional<QDateTime> timestamp;
    QMap<QString, QByteArray> cachedData;  // every type the item offered, by type name
    std::optional<QString> string;
    std::optional<QString> imageCacheKey;
    std::optional<QString> filePath;
    std::optional<QString> sourceAppName;
    std::optional<QString> sourceAppId;
    std::optional<QString> sourceAppIconCacheKey;

    static const DBColumnList<WPasteboard>& columns();
};
