/*
 * Exercises the shared table operations through the WPlugin, WMiniWin and WPasteboard row types,
 * on a temporary database for each test. Rows are written and read back through queries built from
 * column conditions, ordering and limits. Failures show up as false or an empty result plus a line
 * in the error log, so several tests capture the log next to the returned value.
 */
#include <gtest/gtest.h>

#include "DataModel/DBTable.h"
#include "DataModel/WMiniWin.h"
#include "DataModel/WPasteboard.h"
#include "DataModel/WPlugin.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

namespace {

Query<WPlugin> byIdentifier(const QString& identifier) { return {.where = WPlugin::col(u"identifier") == identifier}; }

QStringList identifiers(const QList<WPlugin>& plugins) {
    QStringList result;
    for (const WPlugin& plugin : plugins) result.append(plugin.identifier);
    return result;
}

}  // namespace

TEST(DBTable, everyFieldReadsBackAsWritten) {
    TempDatabase db;
    WPlugin plugin = PluginRow("com.example.full").row();
    plugin.createdBy = "";
    plugin.pluginDescription = QString::fromUtf8("Zeichen \xE2\x9C\x93 and \"quotes\"");
    plugin.category = "news";
    plugin.displayOn = 15;
    plugin.keepAlive = false;
    // The comma, quotes and brackets inside the entries show that a list is stored without being
    // split in the wrong places.
    plugin.queryKeywords = {"one", "two, three", "[\"json\"]"};
    plugin.lastRunTime = 1234.5678;
    plugin.enabled = true;
    plugin.selectedOn = 2;
    ASSERT_TRUE(WPlugin::insert(plugin));

    auto read = WPlugin::findOne(byIdentifier("com.example.full"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dbID, 1);
    // The key was given by the database and the written row has none, so it is cleared before the
    // comparison.
    read->dbID.reset();
    // Goes through the schema instead of naming fields, so a column added later is compared as
    // well.
    for (int i = 0; i < WPlugin::columns().schema().columns.size(); ++i) {
        EXPECT_EQ(WPlugin::columns()[i].encode(*read), WPlugin::columns()[i].encode(plugin))
            << WPlugin::columns()[i].info.name.toStdString();
    }

    WPasteboard entry;
    entry.timestamp = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    // The explicit length keeps the bytes after the leading zero, where a plain C string would
    // end.
    entry.cachedData = {{"public.utf8-plain-text", "text"}, {"image/png", QByteArray("\x00\x01\xff", 3)}};
    entry.string = "text";
    ASSERT_TRUE(WPasteboard::insert(QList<WPasteboard>{entry}));
    // Finding the row by its time needs the same encoding in the query as in the table, down to
    // the 123 milliseconds.
    const auto stored = WPasteboard::findOne({.where = WPasteboard::col(u"timestamp").in(QList{*entry.timestamp})});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->timestamp, entry.timestamp);
    EXPECT_EQ(stored->cachedData, entry.cachedData);
    EXPECT_EQ(stored->string, entry.string);
    EXPECT_FALSE(stored->filePath);
}

TEST(DBTable, keysComeFromTheDatabaseAndAreNeverReused) {
    TempDatabase db;
    const WPlugin first = PluginRow("com.example.first").row();
    ASSERT_TRUE(WPlugin::insert(first));
    // insert does not write the new key back into the row passed to it; the key has to be read
    // from the table.
    EXPECT_FALSE(first.dbID);
    EXPECT_EQ(WPlugin::findOne(byIdentifier("com.example.first"))->dbID, 1);

    ASSERT_TRUE(WPlugin::remove(byIdentifier("com.example.first")));
    ASSERT_TRUE(WPlugin::insert(PluginRow("com.example.second").row()));
    // Key 1 is free again after the removal, yet the next row gets 2, so an old key cannot come to
    // mean another plugin.
    EXPECT_EQ(WPlugin::findOne(byIdentifier("com.example.second"))->dbID, 2);
}

TEST(DBTable, uniqueIdentifierRefusesAnInsertButNotAReplace) {
    TempDatabase db;
    ASSERT_TRUE(WPlugin::insert(PluginRow("com.example.same").row()));
    LogCapture log;

    WPlugin again = PluginRow("com.example.same").row();
    // A different version tells the new row from the one it replaces.
    again.version = "2";
    EXPECT_FALSE(WPlugin::insert(again));
    EXPECT_EQ(log.errors().filter("Error: UNIQUE constraint failed").size(), 1);

    EXPECT_TRUE(WPlugin::insertOrReplace({again}));
    const auto all = WPlugin::all();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].version, "2");
}

TEST(DBTable, insertingManyIsAllOrNothing) {
    TempDatabase db;
    // The second row breaks the unique identifier, and the first, valid by itself, must be undone
    // with it.
    EXPECT_FALSE(WPlugin::insert(QList{PluginRow("com.example.a").row(), PluginRow("com.example.a").row()}));
    EXPECT_EQ(WPlugin::count(), 0);
    EXPECT_TRUE(WPlugin::insert(QList{PluginRow("com.example.a").row(), PluginRow("com.example.b").row()}));
    EXPECT_EQ(WPlugin::count(), 2);
}

TEST(DBTable, hostileValuesAreOnlyEverCompared) {
    TempDatabase db;
    // Quotes, comment marks and the LIKE wildcards: each has to match itself and nothing else.
    const QStringList hostile{
        "x' OR '1'='1", "a\"; DROP TABLE WPlugin; --", "100%", "--", "%", "_", "'; DELETE FROM WPlugin; SELECT '",
    };
    for (const QString& value : hostile) ASSERT_TRUE(WPlugin::insert(PluginRow(value).row()));
    ASSERT_TRUE(WPlugin::insert(PluginRow("plain").row()));

    for (const QString& value : hostile) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(identifiers(WPlugin::find(byIdentifier(value))), QStringList{value});
        // PluginRow uses the identifier as the name too. Of the 8 rows one has this name, which
        // leaves 7, the size of the list.
        EXPECT_EQ(WPlugin::count({.where = WPlugin::col(u"name") != value}), hostile.size());
    }
    // "nothing" matches no row, and "%" matches its own row instead of all of them.
    EXPECT_EQ(WPlugin::count({.where = WPlugin::col(u"identifier").in(QStringList{"%", "--", "nothing"})}), 2);

    WPlugin renamed = PluginRow("ignored").row();
    renamed.name = "'); DROP TABLE WPlugin; --";
    ASSERT_TRUE(WPlugin::update(renamed, {"name"}, byIdentifier("--")));
    EXPECT_EQ(WPlugin::findOne(byIdentifier("--"))->name, renamed.name);
    ASSERT_TRUE(WPlugin::remove(byIdentifier("100%")));
    // 8 rows less the removed one; the renamed row still counts.
    EXPECT_EQ(WPlugin::count(), hostile.size());
}

TEST(DBTable, unknownColumnsFailWithoutTouchingTheTable) {
    TempDatabase db;
    ASSERT_TRUE(WPlugin::insert(PluginRow("com.example.kept").row()));
    LogCapture log;

    // A column name becomes part of the SQL text and cannot be bound like a value, so an unknown
    // one must stop the statement.
    const Query<WPlugin> badCondition{.where = WPlugin::col(u"identifier = '' OR 1") == 1};
    EXPECT_EQ(WPlugin::count(badCondition), 0);
    EXPECT_TRUE(WPlugin::find(badCondition).isEmpty());
    EXPECT_FALSE(WPlugin::remove(badCondition));
    // One unknown column fails the whole condition, even next to a valid one.
    EXPECT_FALSE(WPlugin::remove({.where = WPlugin::col(u"enabled") == true || WPlugin::col(u"nonexistent") == 1}));
    EXPECT_FALSE(WPlugin::remove({.orderBy = {WPlugin::col(u"dbID; DROP TABLE WPlugin").ascending()}, .limit = 1}));
    EXPECT_TRUE(WPlugin::all({}, {"identifier", "nonexistent"}).isEmpty());
    EXPECT_FALSE(WPlugin::update(PluginRow("x").row(), {"name\" = 'x'"}));
    EXPECT_FALSE(WPlugin::update(PluginRow("x").row(), {}));

    // One line for each of the seven calls that name an unknown column. The update with an empty
    // column list fails too but adds no such line.
    EXPECT_EQ(log.errors().filter("Error: no such column: ").size(), 7);
    EXPECT_EQ(WPlugin::count(), 1);
    EXPECT_EQ(WPlugin::findOne()->name, "com.example.kept");
}

TEST(DBTable, updateWritesOnlyTheNamedColumnsOfMatchingRows) {
    TempDatabase db;
    ASSERT_TRUE(WPlugin::insert(QList{PluginRow("com.example.a").row(), PluginRow("com.example.b").row()}));

    WPlugin change = PluginRow("ignored").row();
    change.enabled = true;
    // Set in the row but not in the column list, so it must not reach the table.
    change.name = "not written";
    ASSERT_TRUE(WPlugin::update(change, {"enabled"}, byIdentifier("com.example.b")));
    // Matching no row still counts as success.
    EXPECT_TRUE(WPlugin::update(change, {"enabled"}, byIdentifier("com.example.none")));

    const auto b = WPlugin::findOne(byIdentifier("com.example.b"));
    EXPECT_TRUE(b->enabled);
    EXPECT_EQ(b->name, "com.example.b");
    EXPECT_FALSE(WPlugin::findOne(byIdentifier("com.example.a"))->enabled);
}

TEST(DBTable, orderingLimitAndOffsetPickTheRows) {
    TempDatabase db;
    // Inserted out of order, so insertion order cannot pass for sorted order.
    for (qint64 index : {3, 1, 2, 0}) {
        WMiniWin item;
        item.pluginID = 10 + index;
        item.miniIndex = index;
        ASSERT_TRUE(WMiniWin::insert(item));
    }
    const auto byIndex = WMiniWin::col(u"miniIndex").ascending();
    // Of 0, 1, 2, 3 the offset skips 0 and the limit then takes 1 and 2.
    const auto page = WMiniWin::find({.orderBy = {byIndex}, .limit = 2, .offset = 1});
    ASSERT_EQ(page.size(), 2);
    EXPECT_EQ(page[0].miniIndex, 1);
    EXPECT_EQ(page[1].miniIndex, 2);
    EXPECT_EQ(WMiniWin::findOne({.orderBy = {WMiniWin::col(u"miniIndex").descending()}})->miniIndex, 3);
    // Each row has a pluginID, so comparing with an empty optional finds none.
    EXPECT_EQ(WMiniWin::findOne({.where = WMiniWin::col(u"pluginID") == std::optional<qint64>()}), std::nullopt);

    // Delete the two lowest positions only.
    ASSERT_TRUE(WMiniWin::remove({.orderBy = {byIndex}, .limit = 2}));
    const auto rest = WMiniWin::all({.orderBy = {byIndex}});
    ASSERT_EQ(rest.size(), 2);
    EXPECT_EQ(rest[0].miniIndex, 2);

    // Rows 2 and 3 are left and the condition keeps 3. Just miniID is read, so miniIndex stays at
    // its default of -1.
    const auto onlyKeys = WMiniWin::all({.where = !(WMiniWin::col(u"miniIndex") < 3)}, {"miniID"});
    ASSERT_EQ(onlyKeys.size(), 1);
    EXPECT_TRUE(onlyKeys[0].miniID);
    EXPECT_EQ(onlyKeys[0].miniIndex, -1);

    // Without a condition, remove deletes every row.
    ASSERT_TRUE(WMiniWin::remove());
    EXPECT_EQ(WMiniWin::count(), 0);
}

// Finding nothing is an ordinary result and must not look like a failure in the log.
TEST(DBTable, emptyResultsLogNothing) {
    TempDatabase db;
    LogCapture log;
    EXPECT_FALSE(WPlugin::findOne(byIdentifier("com.example.none")));
    EXPECT_EQ(WPlugin::count(), 0);
    EXPECT_TRUE(log.errors().isEmpty());
}
