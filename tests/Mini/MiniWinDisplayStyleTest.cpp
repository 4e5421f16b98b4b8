/*
 * Checks how an accessory's style name and values turn into a display style, and which cell class
 * each kind names. Accessories go through MiniWinDisplayStyle::fromData and are compared with
 * styles built by hand; a name that is unknown, or that lacks a value it needs, gives default_.
 */
#include <gtest/gtest.h>

#include "Mini/MiniWinDisplayStyle.h"

using Kind = MiniWinDisplayStyle::Kind;
using SurfaceData::Accessory;

TEST(MiniWinDisplayStyle, AccessoryStyleNeedsItsValuesAndExactSpelling) {
    // Sets the style name alone, for the rows where the values that the style needs are missing.
    const auto accessory = [](QString style) {
        Accessory a;
        a.style = std::move(style);
        return a;
    };
    // Holds every value at once, so in the rows copied from it the style name alone decides which
    // values are used.
    Accessory full = accessory("mainText");
    full.title = "T";
    full.prefix = "P";
    full.postfix = "X";
    full.badge = "9";
    full.isOn = true;
    const auto with = [&full](QString style) {
        Accessory a = full;
        a.style = std::move(style);
        return a;
    };

    // The same name can give two results: "badge" with the text "9" gives badgeText("9"), and
    // without a text default_. Spelling counts down to the case, as "MainText" gives default_
    // though its title is set.
    const struct {
        const char* name;
        std::optional<Accessory> accessory;
        MiniWinDisplayStyle expected;
    } cases[] = {
        {"no accessory", std::nullopt, MiniWinDisplayStyle::of(Kind::default_)},
        {"no style", Accessory{}, MiniWinDisplayStyle::of(Kind::default_)},
        {"mainText", with("mainText"), MiniWinDisplayStyle::mainText("T")},
        {"capital M", with("MainText"), MiniWinDisplayStyle::of(Kind::default_)},
        {"prefixText", with("prefixText"), MiniWinDisplayStyle::prefixText("T", "P")},
        {"postfixText", with("postfixText"), MiniWinDisplayStyle::postfixText("T", "X")},
        {"badge", with("badge"), MiniWinDisplayStyle::badgeText("9")},
        {"badge without text", accessory("badge"), MiniWinDisplayStyle::of(Kind::default_)},
        {"prefix without prefix",
         [&] {
             // The title stays set, so this row shows that one missing value out of the two is
             // enough for the fallback.
             Accessory a = with("prefixText");
             a.prefix.reset();
             return a;
         }(),
         MiniWinDisplayStyle::of(Kind::default_)},
        {"switch", with("switch"), MiniWinDisplayStyle::switchStyle(true)},
        {"switch without state", accessory("switch"), MiniWinDisplayStyle::of(Kind::default_)},
        {"unknown", with("image"), MiniWinDisplayStyle::of(Kind::default_)},
    };
    for (const auto& c : cases) {
        SurfaceData::MiniWinData data;
        data.accessory = c.accessory;
        EXPECT_EQ(MiniWinDisplayStyle::fromData(data), c.expected) << c.name;
    }
}

TEST(MiniWinDisplayStyle, EachStyleNamesItsCellClass) {
    // The class names are written out because they do not follow from the kinds by one pattern:
    // prefixText drops "Text" from its name, mainText keeps it. Both search result kinds appear
    // here though no accessory above produces them.
    const std::pair<Kind, QString> cases[] = {
        {Kind::mainText, "MiniPluginMainTextCell"},   {Kind::prefixText, "MiniPluginPrefixCell"},
        {Kind::postfixText, "MiniPluginPostfixCell"}, {Kind::badgeText, "MiniPluginBadgeCell"},
        {Kind::switch_, "MiniPluginSwitchCell"},      {Kind::default_, "MiniMainViewCell"},
        {Kind::searchResult, "MiniSearchResultCell"}, {Kind::singleLineSearchResult, "MiniSingleLineSearchResultCell"},
    };
    for (const auto& [kind, cell] : cases) EXPECT_EQ(MiniWinDisplayStyle::of(kind).cellIdentifier(), cell);
}
