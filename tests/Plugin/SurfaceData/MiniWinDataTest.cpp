/*
 * Pins down how a mini-window entry is read from a script's JSON and when two entries count as
 * equal. kFullEntry feeds the reading test and is the starting point of the comparison test, which
 * replaces one member at a time. The tests separate what the script sends from fields such as
 * pluginID and miniIndex, which reading leaves at their defaults and isSameContent passes over.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Plugin/PluginConfig.h"
#include "support/LogCapture.h"

using nlohmann::json;

namespace {
// pluginID and miniIndex are here to be ignored: with 9 and 4 in the text, a reader that took them
// would fail the checks for unset and 0.
const char* const kFullEntry = R"({
    "uniqueID": "clip", "title": "Clipboard", "detail": "3 items", "onClickID": "open",
    "pluginID": 9, "miniIndex": 4,
    "accessory": {"uniqueID": "a1", "style": "badge", "isOn": false, "badge": "3", "title": "T",
                  "detail": "D", "prefix": "<", "postfix": ">", "url": "img.png", "cornerRadius": 2.5}
})";
}  // namespace

TEST(MiniWinData, readsAFullEntryAndLeavesTheServiceFieldsAlone) {
    const auto data = PluginConfig::MiniWinData::fromJSON(json::parse(kFullEntry));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->jsID, "clip");
    EXPECT_EQ(data->title, "Clipboard");
    EXPECT_EQ(data->detail, "3 items");
    EXPECT_EQ(data->onClickID, "open");
    EXPECT_FALSE(data->pluginID);
    EXPECT_FALSE(data->miniID);
    EXPECT_EQ(data->miniIndex, 0);
    EXPECT_FALSE(data->plugin);
    EXPECT_EQ(data->accessory, (PluginConfig::Accessory{.uniqueID = "a1",
                                                        .style = "badge",
                                                        .isOn = false,
                                                        .badge = "3",
                                                        .title = "T",
                                                        .detail = "D",
                                                        .prefix = "<",
                                                        .postfix = ">",
                                                        .imageURL = "img.png",
                                                        .imageCornerRadius = 2.5F}));
}

TEST(MiniWinData, anyObjectBuildsOneAndMistypedMembersKeepTheirDefaults) {
    const auto empty = PluginConfig::MiniWinData::fromJSON(json::object());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isSameContent(PluginConfig::MiniWinData{}));

    LogCapture log;
    const auto mistyped = PluginConfig::MiniWinData::fromJSON(
        json::parse(R"({"uniqueID": 1, "title": {}, "detail": null, "accessory": [], "onClickID": false})"));
    ASSERT_TRUE(mistyped);
    EXPECT_TRUE(mistyped->isSameContent(PluginConfig::MiniWinData{}));
    // Five members are given but four are logged: the null detail goes unreported, unlike the
    // number, object, array and boolean.
    EXPECT_EQ(log.messages().size(), 4);

    EXPECT_FALSE(PluginConfig::MiniWinData::fromJSON("title"));
}

TEST(MiniWinData, sameContentComparesWhatTheScriptSent) {
    const PluginConfig::MiniWinData base = *PluginConfig::MiniWinData::fromJSON(json::parse(kFullEntry));

    PluginConfig::MiniWinData moved = base;
    moved.miniIndex = 7;
    moved.miniID = 3;
    moved.pluginID = 9;
    EXPECT_TRUE(base.isSameContent(moved));

    // Each value replaces one member in a fresh copy of the full entry, so a single difference has
    // to be enough. The accessory keeps uniqueID a1 and loses the rest, which shows that its other
    // members count too.
    const std::pair<const char*, json> changes[] = {
        {"uniqueID", "other"},
        {"title", "Other"},
        {"detail", ""},
        {"onClickID", "close"},
        {"accessory", {{"uniqueID", "a1"}}},
    };
    for (const auto& [key, value] : changes) {
        json object = json::parse(kFullEntry);
        object[key] = value;
        EXPECT_FALSE(base.isSameContent(*PluginConfig::MiniWinData::fromJSON(object))) << key;
    }
}
