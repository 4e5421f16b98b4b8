/*
 * Drives the view model of the plugins pane against a fake store. A test publishes rows, builds
 * the model from store.dependencies(), then sets its observable values, above all selectedID, and
 * reads the outcome from the model's other values or from what the store recorded in saved, toasts
 * and opened. Most results are read straight after the change; the update list is followed by
 * drainMain() and the readme by an event loop wait, because those may arrive later. The store must
 * outlive the model built on it, which holds here because the store is a fixture member and the
 * model a local.
 */
#include "Preferences/VxPluginsViewModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Preferences/PluginsPaneTestSupport.h"
#include "support/DrainMain.h"
#include "support/LogCapture.h"

using namespace panetest;

namespace {

// Keeps the order of the models, so comparing the result checks the sequence as well as the
// members.
QStringList identifiersOf(const VxPluginCellModels& models) {
    QStringList identifiers;
    for (const auto& model : models) identifiers.append(model->identifier);
    return identifiers;
}

class VxPluginsViewModelTest : public ::testing::Test {
  protected:
    FakePluginStore store;
};

}  // namespace

TEST_F(VxPluginsViewModelTest, RowsFollowThePluginsAndTheUpdateList) {
    // Beta is enabled and alpha is not, so Beta comes first although alpha precedes it by name and
    // by identifier.
    store.publish({PluginRow("b").name("Beta").enabled().row(), PluginRow("a").name("alpha").row()});
    VxPluginsViewModel model(store.dependencies());
    EXPECT_EQ(identifiersOf(model.currentModels.value()), (QStringList{"b", "a"}));
    EXPECT_FALSE(model.allModels.value().first()->updateDot.value());
    EXPECT_TRUE(model.allModels.value().first()->isChecked.value());

    store.updateList.accept({"b"});
    drainMain();
    EXPECT_TRUE(model.allModels.value().first()->updateDot.value());
}

TEST_F(VxPluginsViewModelTest, SearchShowsTheFilteredRowsAndIndexesIntoThem) {
    store.publish({PluginRow("w").name("Weather").enabled().row(), PluginRow("x").name("Web Apps").enabled().row(),
                   PluginRow("c").name("Clock").enabled().row()});
    VxPluginsViewModel model(store.dependencies());
    // The result fits a search for "wea" with the blank dropped: Weather contains that run,
    // "webapps" does not. Matching "we" and "a" as separate words would let Web Apps through too.
    model.filteredModels.accept(VxPluginsViewModel::filtered(model.allModels.value(), "we a"));
    EXPECT_EQ(identifiersOf(model.filteredModels.value()), QStringList{"w"});
    EXPECT_EQ(model.currentModels.value().size(), 3);  // no search under way yet
    model.inSearch.accept(true);
    EXPECT_EQ(model.indexOf("w"), 0);
    // During a search the index counts in the filtered rows, so a plugin that exists but is
    // filtered out has no index.
    EXPECT_EQ(model.indexOf("c"), std::nullopt);
    // A query of nothing but whitespace yields no rows, not the whole list.
    EXPECT_TRUE(VxPluginsViewModel::filtered(model.allModels.value(), " \t").isEmpty());
    model.inSearch.accept(false);
    // With the search over, the index counts in the full list again. Clock was published last but
    // stands first, ahead of Weather and Web Apps by name.
    EXPECT_EQ(model.indexOf("c"), 0);
}

TEST_F(VxPluginsViewModelTest, SelectionPublishesThePluginsInformation) {
    WPlugin plugin = PluginRow("p").name("Weather").version("2.1").createdBy("Lab <b>9</b>").row();
    // Bits 0 and 1 are set here and selectedOn has none, which gives the two true, false pairs
    // expected below.
    plugin.displayOn = 3;
    plugin.selectedOn = 0;
    plugin.category = "Apps";
    plugin.pluginDescription = "Forecasts";
    store.publish({withSettings(plugin), PluginRow("n").defaultCategory("News").row()});
    store.dockPlugin = "other";
    VxPluginsViewModel model(store.dependencies());

    model.selectedID.accept("p");
    EXPECT_EQ(model.infoNameText.value(), "Weather 2.1");
    EXPECT_EQ(model.infoDesc.value(), "Forecasts");
    // The plain text keeps the name as it was given. The rich text has to escape it, or the tags
    // inside the name would act as markup.
    EXPECT_EQ(model.authorText.value(), "by Lab <b>9</b>");
    EXPECT_TRUE(model.authorAttributedText.value().contains("Lab &lt;b&gt;9&lt;/b&gt;"));
    // Qt reads an eight-digit colour as alpha first: 80 of ff is about half opaque, here over
    // black.
    EXPECT_TRUE(model.authorAttributedText.value().contains("#80000000\">by</span>"));
    EXPECT_TRUE(model.authorAttributedText.value().contains("#ff1a73e8\"> Lab"));
    EXPECT_EQ(model.selectedPluginCategory.value(), Category::fav);  // "Apps" is no list category
    EXPECT_EQ(model.selectedPluginDisplayOption.value(),
              (VxPluginsViewModel::DisplayOption{{true, false}, {true, false}}));
    // withSettings() supplies four items; later tests edit the ones at index 0 and 3.
    EXPECT_EQ(model.selectedSettings.value().size(), 4);
    EXPECT_TRUE(model.allModels.value()[1]->rx_selected.value());

    // This plugin has only a default category, which is used as its category. Its missing author
    // and settings must replace those left by the previous selection.
    model.selectedID.accept("n");
    EXPECT_EQ(model.selectedPluginCategory.value(), Category::news);
    EXPECT_EQ(model.authorText.value(), "");
    EXPECT_TRUE(model.selectedSettings.value().isEmpty());
}

TEST_F(VxPluginsViewModelTest, AuthorLineIsColouredForTheAppearanceHandedIn) {
    store.publish({PluginRow("p").createdBy("Lab").row()});
    store.appearance = Appearance::dark;
    VxPluginsViewModel model(store.dependencies());
    model.selectedID.accept("p");
    // The line is cut in three around "by": nothing before it, the word itself, then the name with
    // its leading space. The outer parts share one colour, and the word is half-opaque white where
    // the light appearance uses black.
    EXPECT_EQ(model.authorAttributedText.value(),
              "<i><span style=\"color:#ff4c9aff\"></span><span style=\"color:#80ffffff\">by</span>"
              "<span style=\"color:#ff4c9aff\"> Lab</span></i>");
}

TEST_F(VxPluginsViewModelTest, UnknownSelectionLogsAndKeepsTheInformation) {
    store.publish({PluginRow("p").name("Weather").row()});
    VxPluginsViewModel model(store.dependencies());
    model.selectedID.accept("p");
    LogCapture log;
    model.selectedID.accept("gone");
    EXPECT_TRUE(log.contains("No plugin found for id: gone"));
    // The row mark follows selectedID, which now matches no row, while the information and
    // selectedPlugin still describe the last plugin that was found.
    EXPECT_FALSE(model.allModels.value().first()->rx_selected.value());
    EXPECT_EQ(model.infoNameText.value(), "Weather 1.0");
    EXPECT_EQ(model.selectedPlugin->identifier, "p");
}

TEST_F(VxPluginsViewModelTest, TypedSettingsAreSavedOnceBeforeTheNextPluginShows) {
    store.publish({withSettings(PluginRow("a").row()), PluginRow("b").row()});
    VxPluginsViewModel model(store.dependencies());
    model.selectedID.accept("a");
    QList<PrefItem> typed = model.selectedSettings.value();
    typed[0].value = "Bergen";
    // Stands for edits typed but not yet saved. The identifier ties them to their plugin, so they
    // are stored for "a" even though "b" is being selected.
    model.cachedChanges = {"a", typed};

    model.selectedID.accept("b");
    EXPECT_EQ(store.saved, QStringList{"a"});
    EXPECT_EQ(store.toasts, QStringList{qtTrId("Pref-PluginSettingsSaved")});
    EXPECT_TRUE(model.cachedChanges.id.isEmpty());
    EXPECT_TRUE(store.find("a")->prefsJSON->contains("Bergen"));
    // Coming back must not save a second time: the cache was emptied by the first save, so the
    // count stays at 1.
    model.selectedID.accept("a");
    EXPECT_EQ(store.saved.size(), 1);
}

TEST_F(VxPluginsViewModelTest, SavingConfirmsOnlyWhatWasStored) {
    store.publish({withSettings(PluginRow("a").row())});
    VxPluginsViewModel model(store.dependencies());
    model.selectedID.accept("a");
    QList<PrefItem> settings = model.selectedSettings.value();

    model.saveSettings(settings, "a", true);  // unchanged: nothing stored, confirmed
    EXPECT_TRUE(store.saved.isEmpty());
    EXPECT_EQ(store.toasts, QStringList{qtTrId("Pref-PluginSettingsSaved")});

    settings[3].value = "0";
    model.saveSettings(settings, "a", false);  // a check box: stored without a toast
    EXPECT_EQ(store.saved.size(), 1);
    EXPECT_EQ(store.toasts.size(), 1);

    // The value changes back to "1" so that there is something to store; an unchanged list would
    // be confirmed without asking the store, and the refusal would not show.
    store.refuseSaves = true;
    settings[3].value = "1";
    model.saveSettings(settings, "a", true);
    EXPECT_EQ(store.toasts.last(), qtTrId("Plugin-General-Error"));
}

TEST_F(VxPluginsViewModelTest, CategoryAndWebsiteGoThroughTheServices) {
    store.publish({PluginRow("a").row()});
    VxPluginsViewModel model(store.dependencies());
    LogCapture log;
    model.setSelectedPluginCategory(Category::news);
    EXPECT_TRUE(log.contains("No plugin selected."));

    WPlugin withSite = PluginRow("a").row();
    // A file address is not handed to the opener, so the list of opened pages stays empty until an
    // https address takes its place.
    withSite.website = "file:///etc/passwd";
    store.publish({withSite});
    model.selectedID.accept("a");
    model.setSelectedPluginCategory(Category::news);
    EXPECT_EQ(store.find("a")->category, "news");
    model.openWebsite();
    EXPECT_TRUE(store.opened.isEmpty());
    model.websiteText.accept("https://example.org");
    model.openWebsite();
    EXPECT_EQ(store.opened, QList<QUrl>{QUrl("https://example.org")});
}

TEST_F(VxPluginsViewModelTest, ReadmeIsRenderedOffTheMainThread) {
    QTemporaryDir dir;
    QFile file(dir.path() + "/README.md");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Hello *readme*");
    // Closing flushes the text to disk before the readme is read.
    file.close();
    store.publish({PluginRow("a").folder(dir.path()).row()});
    VxPluginsViewModel model(store.dependencies());

    std::optional<VxError> error;
    // Nothing is selected yet, so this ends in the error handler. observeOnMain() delivers on the
    // main thread, so the plain local needs no lock, and qWaitFor() turns the event loop that
    // brings the result.
    model.readmeHTML().observeOnMain().subscribe([](const ReadmeDocument&) {}, [&](const VxError& e) { error = e; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }));
    EXPECT_EQ(error->message(), "Failed to read md file.");

    model.selectedID.accept("a");
    std::optional<ReadmeDocument> document;
    model.readmeHTML().observeOnMain().subscribe([&](const ReadmeDocument& d) { document = d; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.has_value(); }));
    EXPECT_TRUE(document->html.contains("<em>readme</em>"));
}
