/*
 * Checks how long plugin text is shortened for display, first in shownText itself and then in the
 * popover and mini-window readers, which keep their texts already cut. A cut text holds at most
 * kMaxShownTextLength UTF-16 units plus an ellipsis, and the cut falls between whole characters
 * where it can. The second test sends one oversized row through the different readers and expects
 * the same cut from each.
 */
#include "Plugin/SurfaceData/ShownText.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "Plugin/PluginConfig.h"

using nlohmann::json;
using SurfaceData::kMaxShownTextLength;
using SurfaceData::shownText;

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

QString filler(qsizetype length) { return QString(length, u'x'); }

}  // namespace

// A text within the bound stays whole; a longer one keeps its start up to a character
// boundary, marked as cut, whatever stands at the bound.
TEST(ShownText, CutsALongTextAtACharacterBoundaryWithinTheBound) {
    const QString emoji = QStringLiteral("\U0001F600");           // a surrogate pair
    const QString accented = QStringLiteral("e\u0301");           // a letter and its combining mark
    const QString flag = QStringLiteral("\U0001F1F3\U0001F1F4");  // two regional indicators, one character
    // The flag case starts two units before the bound and is four units long, so the bound falls
    // between its two surrogate pairs; avoiding split pairs alone would keep half a flag, and the
    // cut must go back before it. The letter with a million marks is one character longer than the
    // bound, so with no earlier boundary it is cut inside, at the bound. In the last case that cut
    // would split a surrogate pair, so it moves back one unit.
    const struct {
        const char* what;
        QString text;
        QString shown;
    } cases[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("Weather"), QStringLiteral("Weather")},
        {"at the bound", filler(kMaxShownTextLength), filler(kMaxShownTextLength)},
        {"one over", filler(kMaxShownTextLength + 1), filler(kMaxShownTextLength) + kEllipsis},
        {"3 MB", filler(3 << 20), filler(kMaxShownTextLength) + kEllipsis},
        {"a surrogate pair across the bound", filler(kMaxShownTextLength - 1) + emoji + filler(10),
         filler(kMaxShownTextLength - 1) + kEllipsis},
        {"a surrogate pair ending at the bound", filler(kMaxShownTextLength - 2) + emoji + filler(10),
         filler(kMaxShownTextLength - 2) + emoji + kEllipsis},
        {"a combining mark across the bound", filler(kMaxShownTextLength - 1) + accented + filler(10),
         filler(kMaxShownTextLength - 1) + kEllipsis},
        {"a flag across the bound", filler(kMaxShownTextLength - 2) + flag + filler(10),
         filler(kMaxShownTextLength - 2) + kEllipsis},
        {"one letter with a million combining marks", QStringLiteral("a") + QString(1 << 20, QChar(0x0301)),
         QStringLiteral("a") + QString(kMaxShownTextLength - 1, QChar(0x0301)) + kEllipsis},
        {"one character over the bound ending in a surrogate pair across it",
         QStringLiteral("a") + QString(kMaxShownTextLength - 2, QChar(0x0301)) + QStringLiteral("\U0001F3FB") +
             filler(10),
         QStringLiteral("a") + QString(kMaxShownTextLength - 2, QChar(0x0301)) + kEllipsis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = shownText(c.text);
        // The bound limits the kept text; the ellipsis, a single UTF-16 unit, comes on top.
        EXPECT_LE(shown.size(), kMaxShownTextLength + 1);
        EXPECT_EQ(shown.size(), c.shown.size());
        EXPECT_TRUE(shown == c.shown);
    }
}

// Every text a popover or mini-window row shows is kept cut as it is read from the
// plugin's data; what names a row (its uniqueID) is kept whole.
TEST(ShownText, RowTextsAreKeptCutWhenThePluginsDataIsRead) {
    // These are 3,145,728 ASCII characters, one byte and one UTF-16 unit each, so the byte count
    // can be compared with a QString's length at the end.
    const std::string huge(3 << 20, 'y');
    const QString cut = QString(kMaxShownTextLength, u'y') + kEllipsis;
    const json accessory = {{"style", "mainText"}, {"title", huge},  {"detail", huge},
                            {"badge", huge},       {"prefix", huge}, {"postfix", huge}};
    const json row = {{"uniqueID", huge}, {"title", huge}, {"detail", huge}, {"accessory", accessory}};

    const auto item = PluginConfig::PopOverItem::fromJSON(row);
    ASSERT_TRUE(item && item->accessory);
    const auto entry = PluginConfig::MiniWinData::fromJSON(row);
    ASSERT_TRUE(entry && entry->accessory);
    const auto popover = PluginConfig::PopOver::fromJSON(
        {{"type", "tabs"}, {"data", json::array({{{"title", huge}, {"data", json::array({row})}}})}});
    ASSERT_TRUE(popover && popover->tabsData.size() == 1);

    // data.value(0) gives a default row if the tab's list is empty, so a lost row shows up as a
    // failed comparison and not as an access past the end.
    const struct {
        const char* what;
        QString text;
    } texts[] = {
        {"popover row title", item->title},
        {"popover row detail", item->detail},
        {"accessory title", *item->accessory->title},
        {"accessory detail", *item->accessory->detail},
        {"accessory badge", *item->accessory->badge},
        {"accessory prefix", *item->accessory->prefix},
        {"accessory postfix", *item->accessory->postfix},
        {"mini-window title", entry->title},
        {"mini-window detail", entry->detail},
        {"mini-window accessory title", *entry->accessory->title},
        {"tab title", popover->tabsData[0].title},
        {"row of a tab", popover->tabsData[0].data.value(0).title},
    };
    for (const auto& [what, text] : texts) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(text == cut) << text.size();
    }
    // Two names that differ only after the bound would become the same if cut, so the id keeps its
    // full length.
    EXPECT_EQ(item->uniqueID.size(), qsizetype(huge.size()));
}
