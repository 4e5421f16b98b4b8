// Classifying the links and files the application is asked to open.
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "Service/PluginService.h"
#include "Util/Log.h"

namespace {

const QString kScheme = QStringLiteral("tavo://");

// The host as written: parsing lower-cases it, and hosts compare case-sensitively.
QString writtenHost(const QString& text) {
    const QString rest = text.mid(kScheme.size());
    return rest.left(rest.indexOf(QRegularExpression(QStringLiteral("[/?#]"))));
}

// The query's items by name. Items without a value ("a", not "a=") are skipped;
// a later item replaces an earlier one.
QHash<QString, QString> queryItems(const QUrl& url) {
    QHash<QString, QString> items;
    for (const QString& item : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        items.insert(QUrl::fromPercentEncoding(item.left(equals).toUtf8()),
                     QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8()));
    }
    return items;
}

}  // namespace

URLType PluginService::type(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (url.isLocalFile() && QFileInfo(url.path()).suffix() == QLatin1String("tavoplugin")) {
        logInfo(QStringLiteral("It's a .tavoplugin archive."));
        return URLKind::Archive{};
    }
    if (!text.startsWith(kScheme) || !url.isValid()) return URLKind::Unknown{};

    const QHash<QString, QString> items = queryItems(url);
    const QString host = writtenHost(text);
    if (host == u"installPlugin" && items.contains(QStringLiteral("title")) && items.contains(QStringLiteral("url"))) {
        const auto identifier = items.constFind(QStringLiteral("identifier"));
        return URLKind::Online{items.value(QStringLiteral("title")), items.value(QStringLiteral("url")),
                               identifier == items.cend() ? std::nullopt : std::optional<QString>(*identifier)};
    }
    if (host == u"copyDebugInfo") return URLKind::Command{URLCommand::copyDebugInfo};
    if (host == u"revealLogsFolder") return URLKind::Command{URLCommand::revealLogsFolder};
    return URLKind::Unknown{};
}
