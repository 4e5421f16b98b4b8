#include <gtest/gtest.h>

#include "Util/AppSearch/AppSearchRanking.h"
#include "Util/AppSearch/DesktopEntryScanner.h"

namespace {
const QStringList kFolders{TAVO_TEST_FIXTURES "/appsearch/user/applications",
                           TAVO_TEST_FIXTURES "/appsearch/system/applications"};
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000);

std::vector<MDSearchItem> fixtureItems(const QHash<QString, QDateTime>& lastUsed) {
    std::vector<MDSearchItem> items;
    for (const auto& scanned : scanDesktopEntries(kFolders, {"de"})) {
        const auto used = lastUsed.constFind(scanned.entry.id);
        items.push_back(searchItem(scanned.entry, scanned.changedDate,
                                   used == lastUsed.constEnd() ? std::nullopt : std::optional(*used), kNow));
    }
    return items;
}

QStringList names(const std::vector<MDSearchItem>& items) {
    QStringList result;
    for (const auto& item : items) result << item.displayName;
    return result;
}
}  // namespace

TEST(AppSearchRanking, SearchTermHoldsTheWordsOfNameAndId) {
    DesktopEntry entry;
    entry.id = "org.example.VNotes2";
    entry.name = "Visual Notes";
    const MDSearchItem item = searchItem(entry, std::nullopt, std::nullopt, kNow);
    EXPECT_EQ(item.searchTerm, "visual notes v notes");
    EXPECT_EQ(item.compactTerm, "visualnotesvnotes");
    EXPECT_EQ(item.priority, kMaxSearchPriority);

    entry.name = "my_tool-Pro";
    entry.id = "tool-kit";
    // Punctuation starts a word before it becomes a space, so separators leave runs of spaces.
    EXPECT_EQ(searchItem(entry, {}, {}, kNow).searchTerm, "my  tool   pro tool  kit");
    EXPECT_EQ(searchItem(entry, {}, kNow.addSecs(-90), kNow).priority, 90);
}

TEST(AppSearchRanking, TypedTextMatchesWordStartsInRecencyOrder) {
    const QHash<QString, QDateTime> none;
    const QHash<QString, QDateTime> calendarUsed{{"org.example.Calendar", kNow.addSecs(-3600)},
                                                 {"org.example.Cal", kNow.addDays(-40)}};
    const struct {
        QString typed;
        const QHash<QString, QDateTime>& lastUsed;
        QStringList expected;
    } cases[] = {
        {"notes", none, {"Notes", "Visual Notes"}},  // the earlier match first
        {"visualno", none, {"Visual Notes"}},        // a match may run across words
        {"vn", none, {"Visual Notes"}},              // the id's words count too
        {"isual", none, {}},
        {"alno", none, {}},
        {"cal", none, {"Cal", "Kalender"}},          // unused for a month: the shorter name first
        {"cal", calendarUsed, {"Kalender", "Cal"}},  // the recently used first
        {"kalender", none, {"Kalender"}},
        {"net work", none, {"Network"}},    // settings panels are listed
        {"EDITOR", none, {"Text Editor"}},  // an entry in a subfolder, by its name
        {"vendor", none, {"Text Editor"}},  // and by its id "vendor-editor"
        {"user", none, {"User Copy"}},
        {"system", none, {}},  // hidden by the user's entry of the same id
        {"hidden", none, {}},
        {"background", none, {}},
        {"nameless", none, {"Error"}},
    };
    for (const auto& c : cases) {
        const auto items = fixtureItems(c.lastUsed);
        EXPECT_EQ(names(rankedSearchResults(items, normalizedSearchText(c.typed))), c.expected)
            << c.typed.toStdString();
    }
}

TEST(AppSearchRanking, ItemWithoutIdNeverMatches) {
    DesktopEntry entry;
    entry.name = "Orphan";
    const std::vector<MDSearchItem> items{searchItem(entry, {}, {}, kNow)};
    EXPECT_TRUE(rankedSearchResults(items, "orphan").empty());
}

TEST(AppSearchRanking, NormalizingDropsBlanksButNotLineBreaks) {
    EXPECT_EQ(normalizedSearchText(u" Saf\tari\u00A0"), "safari");
    EXPECT_EQ(normalizedSearchText(u"a\nb"), "a\nb");
    EXPECT_EQ(normalizedSearchText(u"   "), "");
}
