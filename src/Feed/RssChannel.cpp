#include "Feed/RssChannel.h"

#include <QJsonArray>
#include <utility>

namespace {
void putPresent(QJsonObject& object, std::initializer_list<std::pair<const char*, const std::optional<QString>&>> fields) {
    for (const auto& [key, value] : fields) {
        if (value) object.insert(QLatin1String(key), *value);
    }
}
}  // namespace

QJsonObject RssChannel::toJson() const {
    QJsonObject channel;
    putPresent(channel, {{"title", title},
                         {"link", link},
                         {"description", description},
                         {"language", language},
                         {"pubDate", pubDate},
                         {"lastBuildDate", lastBuildDate}});
    QJsonArray itemList;
    for (const RssItem& item : items) {
        QJsonObject entry;
        putPresent(entry, {{"title", item.title},
                           {"link", item.link},
                           {"description", item.description},
                           {"author", item.author},
                           {"pubDate", item.pubDate},
                           {"guid", item.guid}});
        itemList.append(entry);
    }
    channel.insert(QStringLiteral("items"), itemList);
    return channel;
}
