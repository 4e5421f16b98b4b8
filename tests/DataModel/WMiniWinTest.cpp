/*
 * Checks how a mini window record is built from a plugin's output, compared with another, and
 * stored. Records come from fromOutput, which takes the shown content and leaves key, owner and
 * position unset. isSameContent then compares that content while ignoring the position members.
 * The database round trip shows the other half: position and owner survive in the table, the
 * content does not, so a row read back looks like one built from empty data.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DataModel/WMiniWin.h"
#include "DataModel/WPlugin.h"
#include "Plugin/Output.h"
#include "support/TempDatabase.h"

namespace {

// Passing std::nullopt gives an output without mini window data; a SurfaceData::MiniWinData
// converts to the optional by itself.
Output outputWith(std::optional<SurfaceData::MiniWinData> data) {
    Output output;
    output.miniWinData = std::move(data);
    return output;
}

}  // namespace

// An output that carries no mini window data yields no record, rather than an empty one.
TEST(WMiniWin, madeFromTheContentOfAPluginsOutputOnly) {
    EXPECT_FALSE(WMiniWin::fromOutput(Output{}));

    // pluginID, miniID and miniIndex are given real values on purpose: the checks below show that
    // fromOutput drops what the plugin claims for them.
    SurfaceData::MiniWinData data{.pluginID = 9,
                                  .miniID = 4,
                                  .miniIndex = 3,
                                  .onClickID = "open",
                                  .jsID = "clip",
                                  .title = "Clipboard",
                                  .detail = "3 items"};
    const auto bare = WMiniWin::fromOutput(outputWith(data));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->jsID, "clip");
    EXPECT_EQ(bare->title, "Clipboard");
    EXPECT_EQ(bare->detail, "3 items");
    EXPECT_EQ(bare->onClickID, "open");
    EXPECT_FALSE(bare->acIsOn);  // absent, not false
    EXPECT_FALSE(bare->acUniqueID);
    // The service chooses the key, owner and place.
    EXPECT_FALSE(bare->miniID);
    EXPECT_FALSE(bare->pluginID);
    // -1 stands for "no place yet", and description() prints it as it is, while the two empty
    // optionals print as nil.
    EXPECT_EQ(bare->miniIndex, -1);
    EXPECT_EQ(bare->description(), "miniID: nil index: -1 plugin identifier: nil");

    // The same data gets an accessory whose isOn is false, so the result can be told apart from
    // the missing accessory above.
    data.accessory = SurfaceData::Accessory{.uniqueID = "a1",
                                            .style = "switch",
                                            .isOn = false,
                                            .badge = "3",
                                            .title = "T",
                                            .detail = "D",
                                            .prefix = "<",
                                            .postfix = ">",
                                            .imageURL = "img.png",
                                            .imageCornerRadius = 2};
    const auto full = WMiniWin::fromOutput(outputWith(data));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->acUniqueID, "a1");
    EXPECT_EQ(full->acStyle, "switch");
    // Comparing the optional with false fails if it is empty, so this proves that the value
    // arrived; EXPECT_FALSE would accept both.
    EXPECT_EQ(full->acIsOn, false);
    EXPECT_EQ(full->acBadge, "3");
    EXPECT_EQ(full->acTitle, "T");
    EXPECT_EQ(full->acDetail, "D");
    EXPECT_EQ(full->acPrefix, "<");
    EXPECT_EQ(full->acPostfix, ">");
}

// Each case changes a single member on a fresh copy of the base, so a member forgotten in the
// comparison fails under its own name.
TEST(WMiniWin, sameContentComparesWhatTheItemShows) {
    WMiniWin base;
    base.title = "T";
    // The base holds an empty title and a false switch, so that resetting them tests absent
    // against empty and absent against false.
    base.acTitle = "";
    base.acIsOn = false;
    const std::pair<const char*, std::function<void(WMiniWin&)>> cases[] = {
        {"title", [](WMiniWin& r) { r.title = "U"; }},
        {"detail", [](WMiniWin& r) { r.detail = "d"; }},
        {"jsID", [](WMiniWin& r) { r.jsID = "x"; }},
        {"onClickID", [](WMiniWin& r) { r.onClickID = "x"; }},
        {"popovers", [](WMiniWin& r) { r.popovers = ""; }},
        {"acTitle absent vs empty", [](WMiniWin& r) { r.acTitle.reset(); }},
        {"acIsOn absent vs false", [](WMiniWin& r) { r.acIsOn.reset(); }},
        {"acIsOn true vs false", [](WMiniWin& r) { r.acIsOn = true; }},
        {"acBadge", [](WMiniWin& r) { r.acBadge = "1"; }},
        {"acPostfix", [](WMiniWin& r) { r.acPostfix = ">"; }},
    };
    for (const auto& [name, change] : cases) {
        WMiniWin other = base;
        change(other);
        EXPECT_FALSE(base.isSameContent(other)) << name;
    }

    // Key, owner, position, update time and the attached plugin all differ here, yet the two still
    // count as the same content.
    WMiniWin placed = base;
    placed.miniID = 12;
    placed.pluginID = 3;
    placed.miniIndex = 5;
    placed.lastUpdatedTime = 9;
    placed.plugin = std::make_shared<const WPlugin>();
    EXPECT_TRUE(base.isSameContent(placed));

    // The accessory's image is not part of the row's content.
    SurfaceData::MiniWinData data;
    data.accessory = SurfaceData::Accessory{.imageURL = "a.png"};
    auto other = data;
    other.accessory->imageURL = "b.png";
    other.accessory->imageCornerRadius = 4;
    EXPECT_TRUE(WMiniWin::fromOutput(outputWith(data))->isSameContent(*WMiniWin::fromOutput(outputWith(other))));
}

// The expected keys 1 and 2 rely on the table being empty at the start. Inserting one record twice
// adds two rows, because the record never receives a key.
TEST(WMiniWin, storesOnlyItsPlaceAndReadsBackWithoutContent) {
    TempDatabase database;
    WMiniWin record = *WMiniWin::fromOutput(outputWith(SurfaceData::MiniWinData{.title = "T"}));
    record.pluginID = 7;
    record.miniIndex = 2;
    ASSERT_TRUE(WMiniWin::insert(record));
    ASSERT_TRUE(WMiniWin::insert(record));
    EXPECT_FALSE(record.miniID);  // the key stays with the database

    const QList<WMiniWin> rows = WMiniWin::find({.orderBy = {WMiniWin::col(u"miniID").ascending()}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].miniID, 1);
    EXPECT_EQ(rows[1].miniID, 2);
    EXPECT_EQ(rows[0].pluginID, 7);
    EXPECT_EQ(rows[0].miniIndex, 2);
    EXPECT_EQ(rows[0].title, "");
    // The record still holds the title "T" in memory, while the row came back with an empty one.
    EXPECT_FALSE(rows[0].isSameContent(record));
    EXPECT_TRUE(rows[0].isSameContent(*WMiniWin::fromOutput(outputWith(SurfaceData::MiniWinData{}))));

    // Keys are never handed out twice, also after a delete.
    ASSERT_TRUE(WMiniWin::remove({.where = WMiniWin::col(u"miniID") == 2}));
    ASSERT_TRUE(WMiniWin::insert(record));
    // Descending order puts the newest key first. Key 2 was just freed, so a 2 here would mean
    // that it had been reused.
    EXPECT_EQ(WMiniWin::findOne({.orderBy = {WMiniWin::col(u"miniID").descending()}})->miniID, 3);

    WMiniWin described = rows[0];
    WPlugin owner;
    owner.identifier = "com.example.clip";
    // The owner's identifier comes from the attached plugin object, not from the stored pluginID;
    // without it the text would say nil.
    described.plugin = std::make_shared<const WPlugin>(owner);
    EXPECT_EQ(described.description(),
              "miniID: Optional(1) index: 2 plugin identifier: Optional(\"com.example.clip\")");
}
