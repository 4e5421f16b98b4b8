/*
 * Checks how the JSON a plugin supplies for its menu bar item becomes MenuBarData, with its title
 * and detail read as MenuBarText. Reading is lenient inside an object, where a member of a wrong
 * type counts as absent, and strict outside it, where a value that is no object gives nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Plugin/PluginConfig.h"
#include "support/LogCapture.h"

using nlohmann::json;

TEST(MenuBarData, readsAFullItemAndIgnoresUnknownMembers) {
    const auto data = PluginConfig::MenuBarData::fromJSON(json::parse(R"({
        "title": {"text": "12°", "useMonospaceFont": true, "alignment": "right", "color": "red"},
        "detail": {"text": "Berlin"},
        "icon": "icons/sun.png", "uniqueID": "weather", "registeredOnClick": true, "onClick": {}
    })"));
    ASSERT_TRUE(data);
    // The unknown "color" leaves no trace. Whole structs are compared, so the detail line below
    // also proves that members not given keep their defaults.
    EXPECT_EQ(data->title,
              (PluginConfig::MenuBarText{.text = "12°", .useMonospaceFont = true, .alignment = Qt::AlignRight}));
    EXPECT_EQ(data->detail, PluginConfig::MenuBarText{.text = "Berlin"});
    EXPECT_EQ(data->icon, "icons/sun.png");
    EXPECT_EQ(data->jsID, "weather");
    EXPECT_TRUE(data->registeredOnClick);
    // These two are not filled from this JSON and stay unset after parsing.
    EXPECT_FALSE(data->plugin);
    EXPECT_FALSE(data->pluginID);
}

TEST(MenuBarData, anyObjectBuildsOneAndMistypedMembersKeepTheirDefaults) {
    // A bare text is not accepted as a title, since a title must be an object, and the text "true"
    // does not count as a boolean.
    for (const json& object : {json::object(), json::parse(R"({"title": "12°", "detail": ["x"],
             "icon": 3, "uniqueID": null, "registeredOnClick": "true"})")}) {
        const auto data = PluginConfig::MenuBarData::fromJSON(object);
        ASSERT_TRUE(data) << object.dump();
        EXPECT_FALSE(data->title) << object.dump();
        EXPECT_FALSE(data->detail);
        EXPECT_FALSE(data->icon);
        EXPECT_EQ(data->jsID, "");
        EXPECT_FALSE(data->registeredOnClick);
    }
    for (const json& value : {json("title"), json(1), json(nullptr), json::array()})
        EXPECT_FALSE(PluginConfig::MenuBarData::fromJSON(value)) << value.dump();
}

// "Center" with a capital, the longer "justified", null and numbers all fall back to left; no case
// folding or prefix matching takes place.
TEST(MenuBarText, alignmentWordsAreMatchedExactly) {
    const std::pair<json, Qt::AlignmentFlag> cases[] = {
        {"left", Qt::AlignLeft},       {"right", Qt::AlignRight}, {"center", Qt::AlignHCenter},
        {"justify", Qt::AlignJustify}, {"Center", Qt::AlignLeft}, {"justified", Qt::AlignLeft},
        {"", Qt::AlignLeft},           {nullptr, Qt::AlignLeft},  {2, Qt::AlignLeft},
    };
    for (const auto& [alignment, expected] : cases) {
        const auto line = PluginConfig::MenuBarText::fromJSON({{"text", "t"}, {"alignment", alignment}});
        ASSERT_TRUE(line);
        EXPECT_EQ(line->alignment, expected) << alignment.dump();
    }
    // Even an object without a text gives a line, aligned left.
    EXPECT_EQ(PluginConfig::MenuBarText::fromJSON(json::object())->alignment, Qt::AlignLeft);
}
