/*
 * Checks which rows the view model publishes in cellModels, and in what order, for the category
 * tabs, the search and the clipboard. Each test fills the fake sources, then drives the model
 * through its relays (tab, activation, typed text) and reads the published list back. Plugin items
 * are read from the fake when a list is built, so setting them before the text or tab change is
 * enough; publishItems also announces them. Search lists wait for the application results of the
 * typed text, which the fake gives at once unless answersSearches is false.
 */
#include <gtest/gtest.h>

#include "Mini/FakeMiniSources.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/LogCapture.h"

using SurfaceData::MiniWinData;

namespace {

constexpr const char* kFooter = "app.tavo.fav.button";

class MiniListsTest : public ::testing::Test {
  protected:
    QStringList rows() const { return identifiersOf(model.cellModels.value()); }

    void search(const QString& text) { model.inputViewText.accept(text); }

    // The tab is set before the field is activated: activating it on a normal tab would switch to
    // the search tab, while the clipboard tab stays. On that tab the typed text is the filter.
    void showClipboard(const QString& filter = {}) {
        model.currentTab.accept(MiniTabIndex::paste);
        model.inputViewIsActivated.accept(true);
        model.inputViewText.accept(filter);
    }

    // The timestamp also decides grouping: file entries with equal seconds become one clipboard
    // row, so entries meant as separate rows need different times.
    static WPasteboard entry(qint64 seconds, std::optional<QString> text, std::optional<QString> path = {}) {
        WPasteboard pasteboard;
        pasteboard.timestamp = QDateTime::fromSecsSinceEpoch(seconds);
        pasteboard.string = std::move(text);
        pasteboard.filePath = std::move(path);
        return pasteboard;
    }

    // Declared before the model, which is built from its sources and destroyed ahead of it.
    FakeMiniSources fake;
    MiniMainViewModel model{fake.sources()};
};

}  // namespace

// Items are sorted by their place, and equal places keep the order the service gave. The category
// is matched in any letter case ("QUICK"), an item of category "apps" lands among the favourites,
// and being disabled does not take an item off its tab.
TEST_F(MiniListsTest, NormalTabsListTheirCategoryByPlaceAndTheFavouritesEndWithTheFooter) {
    fake.publishItems({
        pluginItem({"fav.second", "B"}, 2),
        pluginItem({"quick.any-case", "Q", "QUICK"}, 0),
        pluginItem({"news.default", "N", std::nullopt, "news"}, 1),
        pluginItem({"fav.apps", "A", "apps"}, 1),
        pluginItem({"fav.tie", "T", "fav"}, 1),  // same place as fav.apps: the service's order stays
        pluginItem({"disabled.still.listed", "D", "news", {}, false}, 0),
    });
    // An item with nothing but a jsID belongs to none of the tabs checked below. It is appended
    // without being published; the tab changes that follow rebuild the lists and read it.
    MiniWinData orphan;
    orphan.jsID = "orphan";
    fake.items.append(orphan);

    const struct {
        MiniTabIndex tab;
        QStringList expected;
    } cases[] = {
        {MiniTabIndex::fav, {"fav.apps", "fav.tie", "fav.second", kFooter}},
        {MiniTabIndex::quick, {"quick.any-case"}},
        {MiniTabIndex::news, {"disabled.still.listed", "news.default"}},
    };
    // Leaving the field first takes the model out of the search state, so each tab set in the loop
    // is listed as a category.
    model.inputViewIsActivated.accept(false);
    for (const auto& c : cases) {
        model.currentTab.accept(c.tab);
        EXPECT_EQ(rows(), c.expected) << caseName(c.tab).toStdString();
    }
    model.currentTab.accept(MiniTabIndex::fav);
    const auto footer = model.cellModels.value().last();
    EXPECT_EQ(footer->uniqueID, "app.tavo.fav.button-unique-ID");
    // The footer carries the largest signed 32-bit number as its index, so an ordinary item's
    // place does not reach it.
    EXPECT_EQ(footer->index, 2147483647);
    const auto first = model.cellModels.value().first();
    EXPECT_EQ(first->uniqueID, "fav.apps.item");
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(first->category, Category::fav);
}

// With no items the footer is still appended, and the empty list is reported as an error in the
// log.
TEST_F(MiniListsTest, AnEmptyFavouritesTabShowsOnlyTheFooterAndLogs) {
    LogCapture log;
    model.inputViewIsActivated.accept(false);
    EXPECT_EQ(rows(), QStringList{kFooter});
    EXPECT_TRUE(log.errors().contains("models.count == 0"));
}

TEST_F(MiniListsTest, SearchListsApplicationsThenPluginsThenCalculatorLinkAndWebSearch) {
    // The plugin's name does not contain "2+3"; it is listed because one of its keywords equals
    // the text.
    fake.items = {pluginItem({"app.tavo.calc-notes", "Notes", {}, {}, true, {"2+3"}})};
    fake.apps.accept({appResult("Calculator", "calc.desktop"), appResult("NoID", std::nullopt),
                      appResult("Terminal", "term.desktop")});
    fake.calculation = Decimal(5);
    search("2+3");
    EXPECT_EQ(rows(), (QStringList{"calc.desktop", "term.desktop", "app.tavo.calc-notes", "com.cell.calc",
                                   "com.cell.webSearch"}));
    // An application row keeps its place in the raw results: Calculator 0, NoID 1 (skipped),
    // Terminal 2. The calculator and web rows continue from the rows actually listed: two
    // applications and one plugin give 3, then 4.
    const auto models = model.cellModels.value();
    EXPECT_EQ(models[1]->index, 2);  // counts the result skipped for lacking an id
    EXPECT_EQ(models[1]->detail.value(), "/usr/share/applications/Terminal.desktop");
    EXPECT_EQ(models[1]->iconStyle, MiniMainViewCellModel::IconStyle::default_);
    EXPECT_EQ(models[3]->index, 3);
    EXPECT_EQ(models[3]->title.value(), "5");
    EXPECT_EQ(models[4]->index, 4);

    // Without a calculation, a text that reads as a web address gives a link row instead. The fake
    // answers with the same two applications, so the rows of interest start at 2; the plugin
    // matches neither by name nor by keyword.
    fake.calculation.reset();
    search("example.com");
    EXPECT_EQ(rows().mid(2), (QStringList{"com.cell.openURL", "com.cell.webSearch"}));
    EXPECT_EQ(model.cellModels.value()[2]->title.value(), "example.com");
}

TEST_F(MiniListsTest, ATypedTextBuildsTheSearchListOnceWhenTheApplicationsAnswer) {
    fake.answersSearches = false;
    fake.calculation = Decimal(5);
    int builds = 0;
    // The relay hands its current list to a new subscriber, and skip(1) drops that one, so only
    // lists built from here on are counted.
    rx::Disposable counting =
        model.cellModels.asObservable().skip(1).subscribe([&](const QList<MiniMainViewCellModelPtr>&) { ++builds; });

    search("2+3");
    EXPECT_EQ(builds, 0) << "the calculation alone builds nothing";
    fake.apps.accept({appResult("Calculator", "calc.desktop")});
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(rows(), (QStringList{"calc.desktop", "com.cell.calc", "com.cell.webSearch"}));
    // The callback refers to the local counter, while the model lives on after the test body, so
    // the subscription ends here.
    counting.dispose();
}

// The row list shows the first list after a keystroke at once: a change of the
// plugins' items before the application results come must not list the results of
// the text before.
TEST_F(MiniListsTest, ItemChangesWaitForTheTypedTextsApplicationResultsThenRebuildTheList) {
    fake.answersSearches = false;
    fake.apps.accept({appResult("Earlier", "earlier.desktop")});
    // This text stays unanswered, so the "Earlier" result still held by the relay belongs to the
    // text before it.
    search("no");
    int builds = 0;
    rx::Disposable counting =
        model.cellModels.asObservable().skip(1).subscribe([&](const QList<MiniMainViewCellModelPtr>&) { ++builds; });

    // "Notes" matches "no", but a list built now would mix it with the old application result. The
    // change therefore shows up only in the list built when Nomad arrives.
    fake.publishItems({pluginItem({"app.tavo.notes", "Notes"})});
    EXPECT_EQ(builds, 0);
    fake.apps.accept({appResult("Nomad", "nomad.desktop")});
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(rows(), (QStringList{"nomad.desktop", "app.tavo.notes", "com.cell.webSearch"}));

    fake.publishItems({pluginItem({"app.tavo.notes", "Notes"}), pluginItem({"app.tavo.nook", "Nook"})});
    EXPECT_EQ(builds, 2) << "once answered, item changes rebuild the list";
    EXPECT_EQ(rows(), (QStringList{"nomad.desktop", "app.tavo.notes", "app.tavo.nook", "com.cell.webSearch"}));
    counting.dispose();
}

// Spaces and tabs alone count as no text: neither the application result already waiting nor a web
// search row is listed.
TEST_F(MiniListsTest, BlankSearchGivesNoRowsAtAll) {
    fake.apps.accept({appResult("Calculator", "calc.desktop")});
    search(" \t ");
    EXPECT_TRUE(rows().isEmpty());
}

// A leading engine word followed by a term picks that engine and is cut from the term: "wiki mars"
// searches Wikipedia for "mars". The word alone has no term after it, so "wiki" is searched as it
// stands with the stored engine.
TEST_F(MiniListsTest, WebSearchUsesTheStoredEngineUnlessTheTextNamesOne) {
    fake.engine = SearchEngine::bing;
    const struct {
        QString text;
        SearchEngine engine;
        QString term;
    } cases[] = {
        {"weather", SearchEngine::bing, "weather"},
        {"wiki mars", SearchEngine::wikipedia, "mars"},
        {"wiki", SearchEngine::bing, "wiki"},
    };
    for (const auto& c : cases) {
        search(c.text);
        // The web search is the last row of a search list. The ASSERT below guards the dereference
        // of its optional item.
        const auto web = model.cellModels.value().last()->webSearchItem;
        ASSERT_TRUE(web) << c.text.toStdString();
        EXPECT_EQ(*web, (SearchItem{c.engine, c.term})) << c.text.toStdString();
    }
}

TEST_F(MiniListsTest, PluginMatchingUsesTypedTextForNamesAndTrimmedTextForKeywords) {
    fake.items = {
        pluginItem({"weather", "Weather Now", {}, {}, true, {"wx"}}),
        pluginItem({"keyword.capital", "Radar", {}, {}, true, {"Rain"}}),
        pluginItem({"disabled", "Weather Alerts", {}, {}, false}),
    };
    const struct {
        QString text;
        QStringList plugins;
    } cases[] = {
        {"WEA", {"weather"}},   // both sides lower-cased; disabled plugins never match
        {"  wea", {}},          // the name test keeps the leading spaces
        {"  wx", {"weather"}},  // the keyword test trims them
        {"rain", {}},           // keywords match exactly, case and all
        {"Rain", {"keyword.capital"}},
    };
    for (const auto& c : cases) {
        search(c.text);
        QStringList plugins = rows();
        // The web search row follows any text that is not blank, so it is taken out to leave the
        // plugin rows alone.
        plugins.removeAll("com.cell.webSearch");
        EXPECT_EQ(plugins, c.plugins) << c.text.toStdString();
    }
}

// A keyword match comes before all name matches, which are ordered by where the text starts in the
// name. For "no" the positions are 0 for Notes and Notebook, 2 for the accented name and 3 for My
// Notes. Counted in UTF-16 units the accented name would also be at 3, and the service's order
// would then put "late" before it.
TEST_F(MiniListsTest, PluginMatchesRankKeywordsFirstThenByPositionInTheName) {
    fake.items = {
        pluginItem({"late", "My Notes"}),
        pluginItem({"early", "Notes"}),
        pluginItem({"tie", "Notebook"}),  // same position as "early": service order kept
        pluginItem({"keyword", "Other", {}, {}, true, {"no"}}),
        pluginItem({"wide", "\u00E9\u0301 no"}),  // two characters precede the match, not three units
    };
    search("no");
    QStringList plugins = rows();
    plugins.removeAll("com.cell.webSearch");
    EXPECT_EQ(plugins, (QStringList{"keyword", "early", "tie", "wide", "late"}));

    // For a tie the comparison is false both ways, as a strict ordering for sorting requires; a
    // stable sort then keeps the service's order. An item without name or keywords does not come
    // before a match.
    const MiniWinData early = fake.items[1], tie = fake.items[2];
    EXPECT_FALSE(MiniMainViewModel::pluginSearchOrder(early, tie, "no", "no"));
    EXPECT_FALSE(MiniMainViewModel::pluginSearchOrder(tie, early, "no", "no"));
    EXPECT_TRUE(MiniMainViewModel::pluginSearchOrder(fake.items[3], early, "no", "no"));
    EXPECT_FALSE(MiniMainViewModel::pluginSearchOrder(MiniWinData(), early, "no", "no"));
}

// The history is given oldest first and the rows come out newest first. The three files share the
// timestamp 200, so they form one row, with the last file copied at its head. Five entries thus
// give three rows.
TEST_F(MiniListsTest, ClipboardRowsGroupEachCopyNewestFirst) {
    fake.history.accept({
        entry(100, "first text"),
        entry(200, std::nullopt, "/home/u/a.txt"),
        entry(200, std::nullopt, "/home/u/b.txt"),
        entry(200, std::nullopt, "/home/u/c.txt"),
        entry(300, "latest"),
    });
    showClipboard();
    const auto models = model.cellModels.value();
    ASSERT_EQ(models.size(), 3);
    EXPECT_EQ(models[0]->title.value(), "latest");
    ASSERT_TRUE(models[1]->pasteboardItems);
    QStringList group;
    for (const WPasteboard& item : *models[1]->pasteboardItems) group.append(*item.filePath);
    EXPECT_EQ(group, (QStringList{"/home/u/c.txt", "/home/u/b.txt", "/home/u/a.txt"}));
    EXPECT_EQ(models[2]->title.value(), "first text");
    EXPECT_EQ(models[2]->index, 2);
}

TEST_F(MiniListsTest, ClipboardFilterDropsSpacesMatchesFileNamesAndTexts) {
    // An image entry has neither text nor path, so only a blank filter lists it.
    WPasteboard image;
    image.timestamp = QDateTime::fromSecsSinceEpoch(50);
    image.imageCacheKey = "PasteboardImage 50.0";
    fake.history.accept({
        image,
        entry(100, "Annual Report draft"),
        entry(200, std::nullopt, "/docs/annual report/AnnualReport.PDF"),
        entry(300, "notes"),
    });
    // White space is taken out of the filter but not out of the entries: "annual report" becomes
    // "annualreport", which is found in AnnualReport.PDF but not in "Annual Report draft".
    // "ANNUAL" finds both, as letter case is ignored.
    const struct {
        QString filter;
        int rows;
    } cases[] = {
        {"", 4},
        {"  ", 4},             // blank: everything, the image included
        {"annual report", 1},  // the file (its name only); the text keeps its space
        {"ANNUAL", 2},
        {"docs", 0},  // folders are not searched
        {"draft\t", 1},
    };
    for (const auto& c : cases) {
        showClipboard(c.filter);
        EXPECT_EQ(model.cellModels.value().size(), c.rows) << c.filter.toStdString();
    }
}

// The notification depends on the number of rows, not on their content: 0 to 3, 3 to 2 and 2 to 3
// each post once. Swapping banana for avocado rebuilds the list but leaves it at 3, so nothing is
// posted.
TEST_F(MiniListsTest, ClipboardRebuildPostsMenuBarClickedOnlyWhenTheCountChanges) {
    fake.history.accept({entry(100, "apple"), entry(200, "apricot"), entry(300, "banana")});
    int posted = 0;
    const auto token =
        fake.notifications.addObserver(VxAppNotification::menuBarClicked, [&posted](const Notification& note) {
            EXPECT_TRUE(note.userInfo.isEmpty());
            ++posted;
        });
    showClipboard();
    EXPECT_EQ(posted, 1);  // 0 search rows, then 3 clipboard rows
    model.inputViewText.accept("ap");
    EXPECT_EQ(posted, 2);
    model.inputViewText.accept("a");  // banana matches too: 3 rows again
    EXPECT_EQ(posted, 3);
    fake.history.accept({entry(100, "apple"), entry(200, "apricot"), entry(300, "avocado")});
    EXPECT_EQ(posted, 3);
    // The callback refers to the local counter, so it is removed before the test body ends.
    fake.notifications.removeObserver(token);
}
