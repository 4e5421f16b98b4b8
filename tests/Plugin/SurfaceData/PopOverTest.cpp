/*
 * Checks how popover JSON becomes typed content and how a row's accessory picks the cell that
 * draws it. PopOver::fromJSON needs type and data to be present, then fills listData, tabsData or
 * webViewData according to the type. A row or tab without a title is dropped silently, while a
 * member of the wrong type keeps its default and is logged. LogCapture has to exist before the
 * call it observes, since the tests count the messages it gathers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Plugin/PluginConfig.h"
#include "support/LogCapture.h"

using nlohmann::json;
using Display = PluginConfig::PopOverItemDisplay;
using Kind = Display::Kind;

TEST(PopOver, buildsOnlyWithTypeAndDataAndSaysNothingWhenNot) {
    // Presence decides, not value: null for both members still builds a popover, while leaving
    // either out gives none. The array case wraps a complete popover object, so it fails for being
    // an array and not for lacking members.
    const std::pair<json, bool> cases[] = {
        {{{"type", "list"}, {"data", json::array()}}, true},
        {{{"type", nullptr}, {"data", nullptr}}, true},
        {{{"type", "list"}}, false},
        {{{"data", json::array()}}, false},
        {json::object(), false},
        {json::array({{{"type", "list"}, {"data", json::array()}}}), false},
        {"list", false},
        {nullptr, false},
    };
    for (const auto& [object, built] : cases) {
        LogCapture log;
        const auto popover = PluginConfig::PopOver::fromJSON(object);
        EXPECT_EQ(popover.has_value(), built) << object.dump();
        EXPECT_TRUE(log.messages().isEmpty()) << object.dump();
        if (popover) {
            // Holds for both cases that build: a null type falls back to list without a message,
            // unlike the unknown types tested further down.
            EXPECT_EQ(popover->type, PluginConfig::PopoverType::list);
            EXPECT_TRUE(popover->listData.isEmpty());
            EXPECT_FALSE(popover->plugin);
            EXPECT_EQ(popover->lastUpdatedTime, 0);
        }
    }
}

TEST(PopOver, readsAFullTabbedPopoverAndIgnoresUnknownMembers) {
    const json object = json::parse(R"({
        "type": "tabs", "uniqueID": "weather", "theme": "dark",
        "data": [
            {"title": "Today", "data": [
                {"title": "Rain", "uniqueID": "r1", "detail": "80%", "onClickID": "open",
                 "accessory": {"style": "switch", "isOn": true, "uniqueID": "sw", "extra": 1}},
                {"detail": "no title, left out"},
                "not a row"
            ]},
            {"title": "Tomorrow"},
            {"data": []}
        ]
    })");
    LogCapture log;
    const auto popover = PluginConfig::PopOver::fromJSON(object);
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->type, PluginConfig::PopoverType::tabs);
    EXPECT_EQ(popover->uniqueID, "weather");
    EXPECT_TRUE(popover->listData.isEmpty());
    EXPECT_FALSE(popover->webViewData);
    // Three tabs come in and two stay: Tomorrow has no data and is kept with no rows, while the
    // last has data but no title and is dropped.
    ASSERT_EQ(popover->tabsData.size(), 2);
    EXPECT_EQ(popover->tabsData[1], (PluginConfig::PopOverTab{.title = "Tomorrow", .data = {}}));

    const PluginConfig::PopOverTab& today = popover->tabsData[0];
    EXPECT_EQ(today.title, "Today");
    ASSERT_EQ(today.data.size(), 1);
    PluginConfig::Accessory accessory;
    accessory.uniqueID = "sw";
    accessory.style = "switch";
    accessory.isOn = true;
    EXPECT_EQ(today.data[0],
              (PluginConfig::PopOverItem{
                  .uniqueID = "r1", .title = "Rain", .detail = "80%", .onClickID = "open", .accessory = accessory}));
    // The row that was no object is logged; the row without a title is not.
    EXPECT_EQ(log.messages().size(), 1);
}

TEST(PopOver, fillsOnlyWhatTheTypeNames) {
    const json rows = json::array({{{"title", "A"}}, {{"title", "B"}}});
    const json page = {{"url", "https://example.org"}};

    auto popover = PluginConfig::PopOver::fromJSON({{"type", "list"}, {"data", rows}});
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->listData.size(), 2);
    EXPECT_EQ(popover->listData[0].display().cellIdentifier(), "MiniPopUpCell");

    popover = PluginConfig::PopOver::fromJSON({{"type", "webView"}, {"data", page}});
    ASSERT_TRUE(popover && popover->webViewData);
    EXPECT_EQ(*popover->webViewData, (PluginConfig::PopOverWebViewData{.url = "https://example.org"}));
    EXPECT_EQ(popover->webViewData->backgroundAlpha, 1.0F);
    EXPECT_EQ(popover->webViewData->foregroundAlpha, 1.0F);
    EXPECT_TRUE(popover->listData.isEmpty());

    // A page without "url", a list given for a page, a page given for a list:
    // the popover is still built, without that content.
    const std::pair<const char*, json> partial[] = {
        {"webView", {{"width", 300}}},
        {"webView", rows},
        {"list", page},
        {"tabs", page},
    };
    // All three content members are checked for each pair, so data of the wrong shape must not
    // land elsewhere either: rows given for webView, for example, may not turn up in listData.
    for (const auto& [type, data] : partial) {
        popover = PluginConfig::PopOver::fromJSON({{"type", type}, {"data", data}});
        ASSERT_TRUE(popover) << type;
        EXPECT_FALSE(popover->webViewData) << type;
        EXPECT_TRUE(popover->listData.isEmpty()) << type;
        EXPECT_TRUE(popover->tabsData.isEmpty()) << type;
    }
}

TEST(PopOver, anUnknownTypeIsLoggedAndReadAsAList) {
    // Type names match exactly, including case: Tabs and webview are as unknown as the number 3.
    // The one row must reach listData, which shows that the fallback also reads the content.
    for (const json& type : {json("Tabs"), json("webview"), json(3)}) {
        LogCapture log;
        const auto popover =
            PluginConfig::PopOver::fromJSON({{"type", type}, {"data", json::array({{{"title", "A"}}})}});
        ASSERT_TRUE(popover) << type.dump();
        EXPECT_EQ(popover->type, PluginConfig::PopoverType::list);
        EXPECT_EQ(popover->listData.size(), 1);
        EXPECT_TRUE(log.contains("\"type\"")) << type.dump();
    }
}

TEST(PopOverWebViewData, readsEveryMemberAndKeepsDefaultsForMistypedOnes) {
    const auto page = PluginConfig::PopOverWebViewData::fromJSON(json::parse(R"({
        "url": "index.html", "backgroundColor": "#112233", "backgroundAlpha": 0.5,
        "foregroundColor": "#FFFFFF", "foregroundAlpha": 0, "width": 320, "height": 480.5,
        "hideStatusBar": true
    })"));
    ASSERT_TRUE(page);
    // foregroundAlpha is sent as 0 and must stay 0; a reader that took zero for missing would
    // restore the default of 1. The fractions 0.5 and 480.5 are exact in binary, so comparing
    // floats for equality works here.
    EXPECT_EQ(*page, (PluginConfig::PopOverWebViewData{.url = "index.html",
                                                       .backgroundColor = "#112233",
                                                       .backgroundAlpha = 0.5F,
                                                       .foregroundColor = "#FFFFFF",
                                                       .foregroundAlpha = 0,
                                                       .width = 320,
                                                       .height = 480.5F,
                                                       .hideStatusBar = true}));

    LogCapture log;
    // 1e300 and -1e39 are valid JSON numbers but lie beyond a float's range of about 3.4e38 either
    // way, so they are refused like a wrong type. The null url counts as present, so the page is
    // still built, and it is the one of the six members that is not logged.
    const auto mistyped = PluginConfig::PopOverWebViewData::fromJSON(json::parse(R"({
        "url": null, "backgroundColor": 7, "backgroundAlpha": "0.5", "width": 1e300,
        "height": -1e39, "hideStatusBar": "yes"
    })"));
    ASSERT_TRUE(mistyped);
    EXPECT_EQ(*mistyped, PluginConfig::PopOverWebViewData{});
    EXPECT_EQ(log.messages().size(), 5);
}

TEST(PopOverItem, displayFollowsTheAccessory) {
    struct Case {
        const char* accessory;
        Display expected;
        const char* cell;
    };
    // A switch needs both the exact style and isOn; failing that, url gives an image, then title
    // gives text, and otherwise the row is plain. So a switch with isOn, url and title drops the
    // last two, but without isOn its url wins. Badge, detail, prefix and postfix select nothing,
    // and an accessory that is null or a bare string acts as none.
    const Case cases[] = {
        {R"({"style": "switch", "isOn": false})", {.kind = Kind::switchControl, .isOn = false}, "SwitchPopUpCell"},
        {R"({"style": "switch", "isOn": true, "url": "a.png", "title": "T"})",
         {.kind = Kind::switchControl, .isOn = true},
         "SwitchPopUpCell"},
        {R"({"style": "switch", "url": "a.png"})", {.kind = Kind::mainImage, .url = "a.png"}, "MainImagePopUpCell"},
        {R"({"style": "Switch", "isOn": true})", {}, "MiniPopUpCell"},
        {R"({"url": "b.png", "title": "T", "cornerRadius": 4})",
         {.kind = Kind::mainImage, .url = "b.png", .cornerRadius = 4},
         "MainImagePopUpCell"},
        {R"({"title": "T"})", {.kind = Kind::mainText, .title = "T"}, "MainTextPopUpCell"},
        {R"({"badge": "3", "detail": "d", "prefix": "p", "postfix": "q", "uniqueID": "u"})", {}, "MiniPopUpCell"},
        {R"({"isOn": true})", {}, "MiniPopUpCell"},
        {"null", {}, "MiniPopUpCell"},
        {R"("switch")", {}, "MiniPopUpCell"},
    };
    for (const Case& c : cases) {
        json row = {{"title", "Row"}};
        row["accessory"] = json::parse(c.accessory);
        const auto item = PluginConfig::PopOverItem::fromJSON(row);
        ASSERT_TRUE(item) << c.accessory;
        EXPECT_EQ(item->display(), c.expected) << c.accessory;
        EXPECT_EQ(item->display().cellIdentifier(), c.cell) << c.accessory;
    }
}

TEST(PopOverItem, needsATitleAndDefaultsTheRest) {
    EXPECT_FALSE(PluginConfig::PopOverItem::fromJSON({{"uniqueID", "a"}, {"detail", "b"}}));
    const auto item = PluginConfig::PopOverItem::fromJSON({{"title", "Only"}});
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, PluginConfig::PopOverItem{.title = "Only"});

    LogCapture log;
    const auto mistyped = PluginConfig::PopOverItem::fromJSON(
        {{"title", 5}, {"uniqueID", json::array()}, {"onClickID", true}, {"accessory", {{"isOn", "on"}}}});
    ASSERT_TRUE(mistyped);
    // A title of the wrong type still satisfies the need for one and is left empty. The accessory
    // is an object, so it exists with nothing set although its isOn was refused. The four messages
    // are for title, uniqueID, onClickID and isOn.
    EXPECT_EQ(*mistyped, PluginConfig::PopOverItem{.accessory = PluginConfig::Accessory{}});
    EXPECT_EQ(log.messages().size(), 4);
}
