/*
 * Covers a plugin's settings entries: reading one from JSON, turning its default into text,
 * reading a list, comparing entries, and writing a list out and back. A faulty entry is dropped
 * from its list without harming its neighbours, whereas a text that is no JSON list gives nothing
 * at all.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Plugin/PrefItem.h"
#include "support/LogCapture.h"

using nlohmann::json;

namespace {
json entry(const char* key) { return {{"title", "Title"}, {"type", "popup"}, {"key", key}}; }
}  // namespace

TEST(PrefItem, readsAnEntry) {
    json object = entry("unit");
    object["value"] = "1";
    object["options"] = {"metric", "imperial"};
    object["default"] = "0";
    const auto item = PrefItem::fromJSON(object);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, "Title");
    EXPECT_EQ(item->type, PrefType::popup);
    EXPECT_EQ(item->key, "unit");
    EXPECT_EQ(item->value, "1");
    EXPECT_EQ(item->options, (QStringList{"metric", "imperial"}));
    EXPECT_EQ(item->defaultValue, "0");

    // A type word that is not recognised, here because of its capital, makes the entry a text
    // field instead of dropping it.
    object["type"] = "Checkbox";
    EXPECT_EQ(PrefItem::fromJSON(object)->type, PrefType::text);
}

TEST(PrefItem, defaultsBecomeTextsOrNothing) {
    // Whole numbers lose their fraction, so 3.0 becomes "3", while 2.5 gives nothing. Booleans
    // become "1" and "0". The last two values are whole but beyond the signed 64-bit range, and
    // give nothing instead of a wrapped or rounded number.
    const std::pair<json, std::optional<QString>> cases[] = {
        {"5 days", "5 days"},
        {3, "3"},
        {-4, "-4"},
        {3.0, "3"},
        {2.5, std::nullopt},
        {nullptr, std::nullopt},
        {json::array(), std::nullopt},
        {json::object(), std::nullopt},
        {true, "1"},
        {false, "0"},
        {1e300, std::nullopt},
        {18446744073709551615ull, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(prefDefaultFromJSON(value), expected) << value.dump();
    }
}

TEST(PrefItem, anEntryMissingARequiredKeyIsLeftOut) {
    json list = json::array({entry("a"), {{"title", "T"}, {"type", "text"}}, entry("c"), "not an object"});
    LogCapture log;
    const QList<PrefItem> items = prefItemsFromJSON(list);
    // Stops the test here on a wrong count, as the lines below index into the list.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].key, "a");
    EXPECT_EQ(items[1].key, "c");
    EXPECT_EQ(log.errors(), (QStringList{"key is required.", "A settings entry must be a JSON object."}));
}

TEST(PrefItem, equalityComparesKeyValueAndOptionsOnly) {
    // Title, type and default differ between the two items, yet they are equal until the value or
    // the options change.
    PrefItem a{"Title", PrefType::text, "k", "v", "d", {"x"}};
    PrefItem b{"Other title", PrefType::checkbox, "k", "v", std::nullopt, {"x"}};
    EXPECT_EQ(a, b);
    b.value.reset();
    EXPECT_NE(a, b);
    b.value = "v";
    b.options = {"x", "y"};
    EXPECT_NE(a, b);
}

TEST(PrefItem, writtenItemsReadBackEqual) {
    const QList<PrefItem> items{{"City", PrefType::text, "city", "Z\xC3\xBCrich \"Nord\"", "Bern", {}},
                                {"Unit", PrefType::popup, "unit", std::nullopt, std::nullopt, {"C", "F"}}};
    const QString text = prefItemsJSONText(items);
    EXPECT_FALSE(text.contains('\n'));
    const auto read = prefItemsFromJSONText(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, items);
    // Equality ignores title, type and default, so these must be checked one by one; the
    // comparison above would pass even if they were lost.
    EXPECT_EQ((*read)[0].title, "City");
    EXPECT_EQ((*read)[0].defaultValue, "Bern");
    EXPECT_EQ((*read)[1].type, PrefType::popup);
    // An empty list is written as "[]" and so stays distinct from text that cannot be read.
    EXPECT_EQ(prefItemsJSONText({}), "[]");
    EXPECT_FALSE(prefItemsFromJSONText("{\"not\": \"a list\"}"));
    EXPECT_FALSE(prefItemsFromJSONText("[broken"));
}
