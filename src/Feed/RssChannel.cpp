#include "Feed/RssChannel.h"

#include <QJsonArray>
#include <utility>

namespace {

void putPresent(QJsonObject& object, std::initializer_list<std::pair<const char*, const std::optional<QString>&>> fields) {
    for (const auto& [key, value] : fields) {
        if (value) object.insert(QLatin1String(key), *value);
    }
}

QJsonObject imageJson(const RssImage& image) {
    QJsonObject object;
    putPresent(object, {{"url", image.url},
                        {"title", image.title},
                        {"link", image.link},
                        {"width", image.width},
                        {"height", image.height},
                        {"description", image.description}});
    return object;
}

QJsonObject itemJson(const RssItem& item) {
    QJsonObject entry;
    putPresent(entry, {{"title", item.title},
                       {"link", item.link},
                       {"description", item.description},
                       {"author", item.author},
                       {"pubDate", item.pubDate},
                       {"guid", item.guid},
                       {"content", item.content}});
    if (!item.categories.isEmpty()) {
        QJsonArray categories;
        for (const RssCategory& category : item.categories) {
            QJsonObject object{{QStringLiteral("value"), category.value}};
            putPresent(object, {{"domain", category.domain}});
            categories.append(object);
        }
        entry.insert(QStringLiteral("categories"), categories);
    }
    if (item.enclosure) {
        QJsonObject enclosure;
        putPresent(enclosure,
                   {{"url", item.enclosure->url}, {"length", item.enclosure->length}, {"type", item.enclosure->type}});
        entry.insert(QStringLiteral("enclosure"), enclosure);
    }
    return entry;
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
    if (image) channel.insert(QStringLiteral("image"), imageJson(*image));
    QJsonArray itemList;
    for (const RssItem& item : items) itemList.append(itemJson(item));
    channel.insert(QStringLiteral("items"), itemList);
    return channel;
}
