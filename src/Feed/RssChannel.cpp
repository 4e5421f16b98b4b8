/*
 * Builds the JSON text of a channel by nesting: the channel holds its image and items, and an item
 * holds its categories and enclosure. Optional fields all pass through one helper that leaves out
 * absent ones.
 */
#include "Feed/RssChannel.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace {

using nlohmann::json;

// An absent field adds no key, while a present but empty one is written as "". The pairs refer to
// the caller's fields and are valid only during the call.
void putPresent(json& object, std::initializer_list<std::pair<const char*, const std::optional<QString>&>> fields) {
    for (const auto& [key, value] : fields) {
        if (value) object[key] = value->toStdString();
    }
}

// Width and height stay strings, as the feed wrote them: "88", not 88.
json imageJson(const RssImage& image) {
    json object = json::object();
    putPresent(object, {{"url", image.url},
                        {"title", image.title},
                        {"link", image.link},
                        {"width", image.width},
                        {"height", image.height},
                        {"description", image.description}});
    return object;
}

json itemJson(const RssItem& item) {
    json entry = json::object();
    putPresent(entry, {{"title", item.title},
                       {"link", item.link},
                       {"description", item.description},
                       {"author", item.author},
                       {"pubDate", item.pubDate},
                       {"guid", item.guid},
                       {"content", item.content}});
    // An item without categories gets no key at all, unlike the channel's "items".
    if (!item.categories.isEmpty()) {
        json& categories = entry["categories"] = json::array();
        for (const RssCategory& category : item.categories) {
            // The inner braces make an object with one pair. The returned reference is used at
            // once, since the next append may move the elements.
            json& added = categories.emplace_back(json{{"value", category.value.toStdString()}});
            putPresent(added, {{"domain", category.domain}});
        }
    }
    // An enclosure element without any of the three attributes still appears, as an empty object.
    if (item.enclosure) {
        json& enclosure = entry["enclosure"] = json::object();
        putPresent(enclosure,
                   {{"url", item.enclosure->url}, {"length", item.enclosure->length}, {"type", item.enclosure->type}});
    }
    return entry;
}

}  // namespace

QString RssChannel::toJsonText() const {
    json channel = json::object();
    putPresent(channel, {{"title", title},
                         {"link", link},
                         {"description", description},
                         {"language", language},
                         {"pubDate", pubDate},
                         {"lastBuildDate", lastBuildDate}});
    if (image) channel["image"] = imageJson(*image);
    // Created before the loop, so a channel without items yields an empty array and scripts can
    // iterate it unchecked.
    json& itemList = channel["items"] = json::array();
    for (const RssItem& item : items) itemList.push_back(itemJson(item));
    // Replacing instead of throwing: no text of a feed may cost the whole answer.
    return QString::fromStdString(channel.dump(-1, ' ', false, json::error_handler_t::replace));
}
