/*
 * Checks the row model without any cell: what each kind of row displays and what running it does.
 * Rows come either from configure with a plugin item or from the static functions for calculator,
 * link, web search and clipboard rows. To observe an action, a test replaces the row's actions
 * with recording ones and then calls executeForCurRow. Some effects arrive on a later turn of the
 * event loop, such as icons read from disk and application launches, and those tests wait or drain
 * the queue before they look.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "Mini/FakeMiniSources.h"
#include "Util/LinkText.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/DrainMain.h"
#include "support/LogCapture.h"

using Kind = MiniWinDisplayStyle::Kind;

namespace {

// Starts the row with the unknown category, so a category seen afterwards must have been set by
// configure.
std::shared_ptr<MiniMainViewCellModel> pluginRow(const SurfaceData::MiniWinData& item, const QString& identifier) {
    auto model = std::make_shared<MiniMainViewCellModel>(identifier, item.jsID, item.miniIndex, Category::unknown,
                                                         quietRowServices());
    model->configure(item);
    return model;
}

}  // namespace

TEST(MiniMainViewCellModel, PluginRowShowsItsItemOnOneLineWithThePluginsCategory) {
    // The text mixes both kinds of line break. The pair \r\n must turn into one space, not two.
    SurfaceData::MiniWinData item = pluginItem({"app.tavo.clock", "Clock"}, 3, "one\r\ntwo\nthree");
    item.detail = "a\nb";
    item.onClickID = "click";
    SurfaceData::Accessory accessory;
    accessory.style = "switch";
    accessory.isOn = false;
    item.accessory = accessory;

    const auto model = pluginRow(item, "app.tavo.clock");
    EXPECT_EQ(model->title.value(), "one two three") << "each line break a space";
    EXPECT_EQ(model->detail.value(), "a b");
    EXPECT_EQ(model->category, Category::fav);  // neither category nor default category
    EXPECT_EQ(model->onClickID, "click");
    // An accessory without an id leaves an empty string here, while a row that was never
    // configured has no value at all, as the orphan below shows.
    EXPECT_EQ(model->acUniqueID, QString());  // the accessory has no unique id
    EXPECT_TRUE(model->isJSPlugin);
    EXPECT_EQ(model->displayStyle.value(), MiniWinDisplayStyle::switchStyle(false));
    EXPECT_EQ(model->iconStyle, MiniMainViewCellModel::IconStyle::circle);
    EXPECT_FALSE(model->hasPopovers);

    // Without its plugin the item is not applied, although it still carries a title, a detail and
    // an accessory. The row keeps its placeholder texts and default style.
    SurfaceData::MiniWinData orphan = item;
    orphan.plugin.reset();
    const auto untouched = pluginRow(orphan, "app.tavo.gone");
    EXPECT_EQ(untouched->title.value(), "----");
    EXPECT_EQ(untouched->detail.value(), "----");
    EXPECT_EQ(untouched->displayStyle.value(), MiniWinDisplayStyle::of(Kind::default_));
    EXPECT_FALSE(untouched->acUniqueID);
}

TEST(MiniMainViewCellModel, PluginRowFollowsOnlyItsOwnPluginsPopoverContent) {
    FakeRowServices rows;
    rows.read.withPopover = {"app.tavo.clock"};
    const SurfaceData::MiniWinData item = pluginItem({"app.tavo.clock", "Clock"});
    auto model =
        std::make_shared<MiniMainViewCellModel>("app.tavo.clock", item.jsID, 0, Category::fav, rows.services());
    model->configure(item);
    EXPECT_TRUE(model->hasPopovers);

    // The source changes first and without a signal. If the row reacted to the other plugin's
    // signal by asking again, it would already turn false there.
    rows.read.withPopover.clear();
    rows.read.popoverUpdated.onNext("app.tavo.other");
    EXPECT_TRUE(model->hasPopovers) << "another plugin's change";
    rows.read.popoverUpdated.onNext("app.tavo.clock");
    EXPECT_FALSE(model->hasPopovers);
}

// A plugin's first row gets the icon a turn later, when its file has been read;
// its later rows show it at once, until the plugin is reloaded.
TEST(MiniMainViewCellModel, PluginRowShowsAnIconReadBeforeAtOnce) {
    QTemporaryDir folder;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath("icon.png")));
    SurfaceData::MiniWinData item = pluginItem({"app.tavo.clock", "Clock"});
    // The plugin is copied so that the folder and icon can be filled in on the copy, which then
    // replaces the item's own.
    auto plugin = std::make_shared<WPlugin>(*item.plugin);
    plugin->folder = folder.path();
    plugin->icon = QStringLiteral("icon.png");
    item.plugin = plugin;
    FakeRowServices rows;
    // Each call makes a new model over the same services, so an icon that is there at once was
    // remembered outside the row.
    const auto row = [&] {
        auto model =
            std::make_shared<MiniMainViewCellModel>("app.tavo.clock", item.jsID, 0, Category::fav, rows.services());
        model->configure(item);
        return model;
    };
    const auto colourOf = [](const MiniMainViewCellModelPtr& model) { return model->icon.value().pixelColor(0, 0); };

    const auto first = row();
    // The event loop has not run since configure, so the icon cannot have arrived yet. The wait
    // below lets it arrive.
    EXPECT_TRUE(first->icon.value().isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->icon.value().isNull(); }));
    // This row is read without any wait, so red here means that the icon was set during configure.
    EXPECT_EQ(colourOf(row()), QColor(Qt::red));

    // The new picture goes to the same path. Nothing in the item changes, so blue can appear only
    // if the file is read again.
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(folder.filePath("icon.png")));
    EXPECT_EQ(colourOf(row()), QColor(Qt::red)) << "kept until the plugin is reloaded";
    VxAppNotification::PluginReload{{"app.tavo.clock"}}.post(NotificationCenter::defaultCenter());
    // Lets work queued by the reload finish before the next row asks for its icon.
    drainMain();
    const auto reloaded = row();
    // The icon is empty again, as for a first row: the reload dropped the remembered picture
    // instead of leaving the red one until the new one is read.
    EXPECT_TRUE(reloaded->icon.value().isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reloaded->icon.value().isNull(); }));
    EXPECT_EQ(colourOf(reloaded), QColor(Qt::blue));
}

// One third is cut to nine decimals, a whole number gets no decimal point, and a value that is not
// a number reads Error.
TEST(MiniMainViewCellModel, CalculatorRowShowsUpToNineDecimalsAndCopiesWhatItShows) {
    const struct {
        Decimal value;
        QString title;
    } cases[] = {
        {Decimal(5), "5"},
        {Decimal(1) / Decimal(3), "0.333333333"},
        {Decimal("-2.5"), "-2.5"},
        {decimalNaN(), "Error"},
    };
    for (const auto& c : cases) {
        const auto row = MiniMainViewCellModel::calculatorRow(c.value, 4, quietRowServices());
        EXPECT_EQ(row->title.value(), c.title);
    }

    RecordedRowActions recorded;
    const auto row = MiniMainViewCellModel::calculatorRow(Decimal(1) / Decimal(3), 2, quietRowServices());
    // The recording actions have to be in place before the row is run, or its effects would not
    // reach the recorder.
    row->actions = recorded.actions();
    EXPECT_EQ(row->identifier, "com.cell.calc");
    EXPECT_EQ(row->detail.value(), "Click to copy");
    EXPECT_EQ(row->displayStyle.value(), MiniWinDisplayStyle::of(Kind::searchResult));
    EXPECT_FALSE(row->icon.value().isNull());
    EXPECT_TRUE(row->executeForCurRow());
    // The copied text is the title with its nine decimals, not the quotient at full precision.
    EXPECT_EQ(recorded.copied, QStringList{"0.333333333"});
    EXPECT_EQ(recorded.toasts, QStringList{"Copied"});
}

TEST(MiniMainViewCellModel, LinkRowOpensAcceptedSchemesAsTypedAndBareLinksOverHttps) {
    const struct {
        QString typed;
        QString opened;
    } cases[] = {
        {"http://example.com/a", "http://example.com/a"},
        {"HTTP://example.com/a", "http://example.com/a"},  // scheme case does not matter
        {"https://example.com", "https://example.com"},
        {"example.com/path?q=1", "https://example.com/path?q=1"},
        {"www.example.com:8080/x", "https://www.example.com:8080/x"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
    };
    for (const auto& c : cases) {
        // The row gets both the parsed address and the typed text. The title repeats what was
        // typed, while the address is what opens, so example.com/path?q=1 keeps its title but
        // opens with https in front.
        const std::optional<QUrl> url = urlFromText(c.typed);
        ASSERT_TRUE(url) << c.typed.toStdString();
        RecordedRowActions recorded;
        const auto row = MiniMainViewCellModel::openURLRow(*url, c.typed, 0, quietRowServices());
        row->actions = recorded.actions();
        EXPECT_EQ(row->title.value(), c.typed);
        EXPECT_EQ(row->detail.value(), "Open in browser");
        EXPECT_TRUE(row->executeForCurRow());
        ASSERT_EQ(recorded.opened.size(), 1) << c.typed.toStdString();
        EXPECT_EQ(recorded.opened.first().toString(), c.opened);
    }
}

TEST(MiniMainViewCellModel, WebSearchRowNamesEngineAndTermAndNeedsATerm) {
    RecordedRowActions recorded;
    // The term contains %1 on purpose. If the title were filled in by chained QString::arg calls,
    // a later call could take that part of the term for a placeholder.
    const auto row = MiniMainViewCellModel::webSearchRow(SearchEngine::duckduckgo, "100% %1", 7, quietRowServices());
    row->actions = recorded.actions();
    EXPECT_EQ(row->title.value(), "Search DuckDuckGo for \"100% %1\"");
    EXPECT_EQ(row->index, 7);
    EXPECT_TRUE(row->executeForCurRow());
    EXPECT_EQ(recorded.webSearches, (QList<SearchItem>{{SearchEngine::duckduckgo, "100% %1"}}));

    // Both rows share one recorder, so a count that stays at 1 shows that the empty term started
    // no search.
    const auto empty = MiniMainViewCellModel::webSearchRow(SearchEngine::google, "", 0, quietRowServices());
    empty->actions = recorded.actions();
    EXPECT_FALSE(empty->executeForCurRow());
    EXPECT_EQ(recorded.webSearches.size(), 1);
}

TEST(MiniMainViewCellModel, SwitchRowFlipsAndReportsTheNewState) {
    SurfaceData::MiniWinData item = pluginItem({"app.tavo.wifi", "Wifi"});
    SurfaceData::Accessory accessory;
    accessory.style = "switch";
    accessory.isOn = true;
    accessory.uniqueID = "wifi-switch";
    item.accessory = accessory;
    const auto row = pluginRow(item, "app.tavo.wifi");

    QVariantMap posted;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        VxAppNotification::miniWinSwitchChanged, [&posted](const Notification& note) { posted = note.userInfo; });
    // The result is false although the row did act: the switch was flipped and reported. The
    // return value therefore does not tell whether anything happened.
    EXPECT_FALSE(row->executeForCurRow());
    NotificationCenter::defaultCenter().removeObserver(token);
    // Running the row changes the model's own style from on to off, and the notification carries
    // that new state.
    EXPECT_EQ(row->displayStyle.value(), MiniWinDisplayStyle::switchStyle(false));
    // The keys are written out as text instead of using the constants, so a change to a constant's
    // value fails here.
    EXPECT_EQ(posted, (QVariantMap{{"miniWinPluginID", "app.tavo.wifi"},
                                   {"miniWinUniqueID", "wifi-switch"},
                                   {"miniWinSwitchIsOn", false}}));

    // A row without a built-in action keeps the window open and does nothing.
    const auto plain = pluginRow(pluginItem({"app.tavo.plain", "Plain"}), "app.tavo.plain");
    EXPECT_FALSE(plain->executeForCurRow());
}

TEST(MiniMainViewCellModel, ApplicationRowLaunchesOnALaterTurnAndLogsAFailure) {
    RecordedRowActions recorded;
    // Makes the recorded launch report failure, so the error path runs without starting a program.
    recorded.launchSucceeds = false;
    MiniMainViewCellModel row("term.desktop", "term.desktop", 0, Category::apps, quietRowServices());
    row.actions = recorded.actions();
    row.searchItem = appResult("Terminal", "term.desktop");

    LogCapture log;
    // The result is true even though the launch will fail, because the row answers before the
    // launch has been tried.
    EXPECT_TRUE(row.executeForCurRow());
    EXPECT_TRUE(recorded.launched.isEmpty());
    // Runs the queued launch. The path recorded afterwards comes from the search item, not from
    // the row's identifier term.desktop.
    drainMain();
    EXPECT_EQ(recorded.launched, QStringList{"/usr/share/applications/Terminal.desktop"});
    EXPECT_EQ(log.errors(), QStringList{"Failed to open item path: /usr/share/applications/Terminal.desktop"});
}

TEST(MiniMainViewCellModel, ClipboardRowPastesItsWholeGroup) {
    RecordedRowActions recorded;
    WPasteboard first, second;
    first.timestamp = second.timestamp = QDateTime::fromSecsSinceEpoch(10);
    first.filePath = "/a";
    second.filePath = "/b";
    const auto row = MiniMainViewCellModel::pasteboardRow({first, second}, 0, quietRowServices());
    row->actions = recorded.actions();
    EXPECT_TRUE(row->executeForCurRow());
    // The group has to arrive as one paste of two entries. Two pastes of one entry each would fail
    // here.
    ASSERT_EQ(recorded.pasted.size(), 1);
    EXPECT_EQ(recorded.pasted.first().size(), 2);
}
