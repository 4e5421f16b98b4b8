/*
 * Tests the plugins pane by typing, clicking and switching plugins against FakePluginStore, which
 * supplies plugins, icons and the appearance and records saves, toggles, toasts and opened links.
 * A test first prepares the store, then calls open(), which publishes the list and shows a pane
 * built on the store. From there showPluginSettings() or a click selects a plugin, and the header,
 * the settings form and the readme tab follow that selection. Readmes and icons can arrive later,
 * so tests wait for readmeSettled() or a condition of their own before they compare. The last test
 * checks the file dialog by itself, without the fixture.
 */
#include "Preferences/VxPluginsViewController.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "Mini/MiniRowLabel.h"
#include "Plugin/PluginConfig.h"
#include "Preferences/PluginFileDialog.h"
#include "Preferences/PluginSettingRow.h"
#include "Preferences/PluginsPaneTestSupport.h"
#include "Preferences/VxPluginCell.h"
#include "Service/AppAppearance.h"
#include "Service/PluginIconCache.h"
#include "UI/AppearancePalette.h"
#include "support/DrainMain.h"
#include "support/HostilePictures.h"
#include "support/LogCapture.h"
#include "support/PluginFolders.h"

using namespace panetest;

namespace {

// The pane is not built in SetUp(): each test calls open() itself, so it can first change what the
// store refuses, offers or hands over.
class VxPluginsViewControllerTest : public ::testing::Test {
  protected:
    // Without actions the store's own are used. A second call builds the new pane before the
    // assignment destroys the old one, so a test that must not have both alive resets the pane
    // first.
    void open(const QList<WPlugin>& plugins, std::optional<VxPluginsViewController::Actions> actions = {}) {
        store.publish(plugins);
        pane = std::make_unique<VxPluginsViewController>(store.dependencies(), actions.value_or(store.actions()));
        pane->view()->resize(760, 520);
        pane->view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane->view()));
    }

    GeneralPluginCell* cell(int row) const { return qobject_cast<GeneralPluginCell*>(pane->cellAt(row)); }

    // Clicks x pixels from the cell's left edge and 2 above its bottom. The assertion leaves only
    // this helper, so the calling test runs on after a missing cell.
    void clickCell(int row, int x) const {
        GeneralPluginCell* target = cell(row);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(x, target->height() - 2));
    }

    // Destroyed after the pane, which is declared below it and works on the store's dependencies
    // and actions.
    FakePluginStore store;
    std::unique_ptr<VxPluginsViewController> pane;
};

// Gives the folder a readme of that text.
void writeReadme(const QTemporaryDir& folder, const QByteArray& text) {
    QFile file(folder.path() + "/README.md");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed, and its text written out, when it goes out of scope, so a pane opened
    // afterwards reads the whole readme.
    file.write(text);
}

}  // namespace

TEST_F(VxPluginsViewControllerTest, SearchFiltersTheListAndClearingShowsEveryPlugin) {
    open({PluginRow("w").name("Weather").enabled().row(), PluginRow("x").name("Web Apps").enabled().row()});
    // Both names contain "we" and "a", so matching the words separately would keep two rows. The
    // single row expected fits a search for "wea" with the blank left out: Weather has it, Web
    // Apps does not.
    QTest::keyClicks(pane->searchField(), "we a");
    ASSERT_EQ(pane->tableView()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0)->viewModel()->identifier, "w");
    pane->searchField()->clear();
    EXPECT_EQ(pane->tableView()->model()->rowCount(), 2);
}

TEST_F(VxPluginsViewControllerTest, TitleSelectsAndCheckBoxTogglesWithoutSelecting) {
    open({PluginRow("a").name("Alpha").enabled().row(), PluginRow("b").name("Beta").enabled().row()});
    // Row 1 is Beta, as the list is ordered by name, and x 20 falls on the part of the cell that
    // selects.
    clickCell(1, 20);
    EXPECT_EQ(pane->viewModel().selectedID.value(), "b");
    EXPECT_TRUE(store.toggled.isEmpty());

    // Right of the check box's left edge, below the box itself.
    clickCell(0, cell(0)->checkBox()->x() + 1);
    // One toggle is reported for the row that was clicked, while the selection stays on the other
    // row.
    EXPECT_EQ(store.toggled, QStringList{"a"});
    EXPECT_EQ(pane->viewModel().selectedID.value(), "b");
    // Nothing republished the plugin: the box shows the stored state again.
    EXPECT_TRUE(cell(0)->checkBox()->isChecked());
}

TEST_F(VxPluginsViewControllerTest, SelectedTitleIsWhiteOnTheSelectionFillInTheLightAppearance) {
    open({PluginRow("a").name("Alpha").enabled().row()});
    pane->showPluginSettings("a");
    EXPECT_EQ(cell(0)->titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // White text needs an opaque fill: if the light list showed through, the title would lose its
    // contrast.
    EXPECT_EQ(VxColor::named(u"Vx-Plugin-Bg-Selected")->resolved(Appearance::light).alpha(), 255);
}

namespace {

// How far the title's ink stands out from the row behind it, as drawn: the largest
// lightness difference from the title area's corner, which the text never reaches.
int titleContrast(VxPluginCell* cell) {
    QLabel* title = cell->titleLabel();
    // Grabbing the cell and not the label brings in the row's background and whatever the cell
    // paints under the text.
    const QImage shot = cell->grab(title->geometry()).toImage();
    const int background = QColor(shot.pixel(0, 0)).lightness();
    int contrast = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // The absolute difference serves dark text on light and light text on dark alike: ink
            // of 30 on a background of 240 gives 210, and so does the reverse.
            contrast = std::max(contrast, std::abs(QColor(shot.pixel(x, y)).lightness() - background));
        }
    }
    return contrast;
}

// The lightest pixel of the title area as drawn.
int titleLightest(VxPluginCell* cell) {
    const QImage shot = cell->grab(cell->titleLabel()->geometry()).toImage();
    // This is absolute lightness from 0 to 255 and background pixels count too, so in the light
    // appearance an unselected row usually returns its background.
    int lightest = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) lightest = std::max(lightest, QColor(shot.pixel(x, y)).lightness());
    }
    return lightest;
}

// Reads the pixmap the view holds, not the drawn cell, so the row's background cannot mix into the
// alpha. The icon must have been handed over already.
int iconAlphaAtCentre(VxPluginCell* cell) {
    const QImage icon = cell->iconView()->pixmap().toImage();
    return icon.pixelColor(icon.width() / 2, icon.height() / 2).alpha();
}

}  // namespace

// What the rows draw, not what they hold: a label in the list takes the list's text
// role, so a colour given to another role never shows.
TEST_F(VxPluginsViewControllerTest, RowsDrawDisabledPluginsFadedAndTheSelectedTitleWhiteInLight) {
    AppearancePalette applicationPalette;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The application's flag colours the list; the rows are handed the appearance.
        AppAppearance::shared().isDarkMode.accept(dark);
        store.appearance = dark ? Appearance::dark : Appearance::light;
        // The icon is handed over inside the request itself, so the rows have it without any
        // waiting.
        store.icons = [](const WPlugin&, const std::function<void(const QPixmap&)>& shown) {
            QPixmap icon(64, 64);
            icon.fill(Qt::red);
            shown(icon);
        };
        open({PluginRow("a").name("Alpha").enabled().row(), PluginRow("b").name("Beta").enabled().row(),
              PluginRow("c").name("Gamma").enabled(false).row()});
        // Selected after the cells were made, as a click does.
        clickCell(1, 20);
        ASSERT_EQ(pane->viewModel().selectedID.value(), "b");
        // The enabled title is the yardstick for the disabled one, since the contrast reached
        // depends on the font and its smoothing as well as on the colour.
        const int enabled = titleContrast(cell(0));
        EXPECT_GT(enabled, 120);
        const int disabled = titleContrast(cell(2));
        // Faded means roughly half, within wide bounds: if the enabled title measures 200, the
        // disabled one must lie above 60 and below 140.
        EXPECT_GT(disabled, enabled * 3 / 10);
        EXPECT_LT(disabled, enabled * 7 / 10);
        EXPECT_EQ(iconAlphaAtCentre(cell(0)), 255);
        // Half of 255 is about 128; the margin of 2 allows for rounding when the faded icon is
        // painted.
        EXPECT_NEAR(iconAlphaAtCentre(cell(2)), 128, 2);
        // White in light; in dark the title keeps the text colour, itself light.
        EXPECT_GE(titleLightest(cell(1)), dark ? 200 : 250);
        // Compared in light only, where white must beat everything in the unselected row, its
        // background included. In dark both titles are light and the comparison would say nothing.
        if (!dark) {
            EXPECT_LT(titleLightest(cell(0)), titleLightest(cell(1)));
        }
    }
    // The flag is shared by the whole process, so it is put back for the tests that run after this
    // one.
    AppAppearance::shared().isDarkMode.accept(false);
}

// The pane never waits for an icon: rows and the information area are blank until their
// icon is handed over, whenever that is, and then show it.
TEST_F(VxPluginsViewControllerTest, IconsShowWhenTheyAreHandedOverNotBefore) {
    std::vector<std::pair<QString, std::function<void(const QPixmap&)>>> waiting;
    // Keeps the callback and returns without calling it, which leaves the pane without any icon
    // until the test decides to hand one over.
    store.icons = [&](const WPlugin& plugin, std::function<void(const QPixmap&)> shown) {
        waiting.emplace_back(plugin.identifier, std::move(shown));
    };
    open({PluginRow("a").name("Alpha").enabled().row(), PluginRow("b").name("Beta").enabled().row()});
    pane->showPluginSettings("b");
    drainMain();
    // At least three, not exactly three: asking again for the same icon is allowed.
    ASSERT_GE(waiting.size(), 3U) << "two rows and the information area ask";
    EXPECT_TRUE(cell(0)->iconView()->pixmap().isNull());
    EXPECT_TRUE(cell(1)->iconView()->pixmap().isNull());
    EXPECT_TRUE(pane->viewModel().infoLogoImage.value().isNull());

    QPixmap red(64, 64);
    red.fill(Qt::red);
    // Every stored callback is answered, including repeated ones. The empty pixmap stands for a
    // plugin that has no icon.
    for (const auto& [identifier, shown] : waiting) shown(identifier == "b" ? red : QPixmap());
    EXPECT_TRUE(cell(0)->iconView()->pixmap().isNull()) << "a plugin without an icon stays blank";
    EXPECT_FALSE(cell(1)->iconView()->pixmap().isNull());
    EXPECT_EQ(pane->viewModel().infoLogoImage.value().toImage().pixelColor(32, 32), QColor(Qt::red));
}

// Through the icon cache: icons of any file are decoded off the main thread at the
// largest size the pane draws them.
TEST_F(VxPluginsViewControllerTest, IconsAreDecodedAtTheSizeThePaneDrawsThem) {
    QTemporaryDir folder;
    // One picture below the size limit, one far above it and one vector file, so both scaling down
    // and leaving alone are covered.
    const std::pair<const char*, QByteArray> files[] = {
        {"small.png", encodedPicture({16, 16}, "PNG")},
        {"big.png", encodedPicture({4000, 4000}, "PNG")},
        {"slow.svg", slowSvg()},
    };
    QList<WPlugin> rows;
    for (const auto& [name, bytes] : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file name doubles as the plugin's identifier, which is why "big.png" can be selected
        // and "small.png" looked up in the cache below.
        WPlugin row = PluginRow(name).enabled().folder(folder.path()).row();
        row.icon = QString::fromLatin1(name);
        rows.append(row);
    }
    PictureCache pictures(PictureDecodePool::shared());
    PluginIconCache icons(store.notifications, pictures);
    store.icons = pluginIconsFrom(icons);
    open(rows);
    pane->showPluginSettings("big.png");
    // The information area gets its icon through its own request, so it is checked separately from
    // the rows.
    const auto allShown = [&] {
        for (int row = 0; row < rows.size(); ++row) {
            if (cell(row)->iconView()->pixmap().isNull()) return false;
        }
        return !pane->viewModel().infoLogoImage.value().isNull();
    };
    // qWaitFor() keeps the event loop running, which lets icons decoded on other threads be
    // delivered. It returns as soon as all are shown; 20 seconds is only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor(allShown, 20'000));
    for (const WPlugin& row : rows) {
        const QSize kept = icons.cached(row.identifier).value_or(QImage()).size();
        // The longer side decides: the 4000 by 4000 picture must have been reduced to
        // kPluginIconSide or less.
        EXPECT_LE(std::max(kept.width(), kept.height()), kPluginIconSide) << row.identifier.toStdString();
    }
    // A picture already below the limit keeps its size and is not enlarged. This also proves that
    // the cache really holds an image under that identifier.
    EXPECT_EQ(icons.cached("small.png").value_or(QImage()).size(), QSize(16, 16));
}

TEST_F(VxPluginsViewControllerTest, SettingsTabUnlessOnlyAReadmeIsThere) {
    QTemporaryDir withReadme;
    QTemporaryDir withoutReadme;
    writeReadme(withReadme, "# Read me");
    // Builds any of the four combinations of settings and readme. The plugins share two folders,
    // so only the folder's content decides whether there is a readme.
    const auto plugin = [&](const QString& id, bool settings, bool readme) {
        WPlugin row = PluginRow(id).name(id).folder(readme ? withReadme.path() : withoutReadme.path()).row();
        return settings ? withSettings(row) : row;
    };
    // Listed by name: the pane opens on "a", which has neither settings nor a readme.
    open({plugin("a", false, false), plugin("b", false, true), plugin("c", true, false), plugin("d", true, true)});
    // Waits for the readme and then drains the main queue, so that a tab change following from the
    // result has happened before anything is checked.
    const auto readmeSettled = [this] {
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->readmeSettled(); }, 20'000));
        drainMain();
    };
    // An empty select keeps the plugin the pane opened on. Tab 0 is Settings and 1 is Readme;
    // Readme is expected only for "b", which has a readme and no settings, while "d" has both and
    // stays on Settings.
    struct Case {
        QString select;
        int tab;
        bool noSettingsLabel;
        bool readmeShown;
    };
    // Each case after one that shows the other tab, so a tab left over shows.
    for (const Case& c : QList<Case>{{"", 0, true, false},
                                     {"b", 1, true, true},
                                     {"a", 0, true, false},
                                     {"b", 1, true, true},
                                     {"c", 0, false, false},
                                     {"b", 1, true, true},
                                     {"d", 0, false, true}}) {
        SCOPED_TRACE(c.select.toStdString());
        if (!c.select.isEmpty()) pane->showPluginSettings(c.select);
        readmeSettled();
        EXPECT_EQ(pane->tabView()->currentIndex(), c.tab);
        EXPECT_EQ(pane->viewModel().curTabIndex.value(),
                  c.tab == 0 ? VxPluginsTabIndex::settings : VxPluginsTabIndex::readme);
        // isHidden() reports only whether the label itself was hidden. isVisible() would also be
        // false whenever the other tab is in front.
        EXPECT_EQ(!pane->noSettingsLabel()->isHidden(), c.noSettingsLabel);
        // Without settings the tab says so and shows no empty form.
        EXPECT_EQ(pane->settingsSection()->isVisibleTo(pane->noSettingsLabel()->parentWidget()), !c.noSettingsLabel);
        EXPECT_EQ(!pane->readmeView()->isHidden(), c.readmeShown);
    }
    // The last case showed "d", so these are the four rows of the form that withSettings()
    // provides.
    EXPECT_EQ(pane->settingsSection()->rows().size(), 4);

    // A tab the user picks stays, readme or not.
    pane->showPluginSettings("a");
    readmeSettled();
    // Plugin "a" would open on Settings. Settling once more afterwards gives the pane the chance
    // to switch back, which it must not do.
    pane->tabView()->setCurrentIndex(1);
    readmeSettled();
    EXPECT_EQ(pane->tabView()->currentIndex(), 1);
    EXPECT_TRUE(pane->readmeView()->isHidden());
}

TEST_F(VxPluginsViewControllerTest, ReturnInANumberFieldSavesItsNormalisedValue) {
    open({withSettings(PluginRow("s").row())});
    pane->showPluginSettings("s");
    // Row 1 of the form is the number field; row 0 is the city used by other tests.
    QLineEdit* number = pane->settingsSection()->rows()[1]->textInput();
    number->clear();
    QTest::keyClicks(number, "12.0");
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(store.saved, QStringList{"s"});
    // The value is stored as text with the needless fraction dropped, so "12.0" becomes "12".
    EXPECT_TRUE(store.find("s")->prefsJSON->contains(R"("value":"12")"));
    EXPECT_EQ(store.toasts, QStringList{qtTrId("Pref-PluginSettingsSaved")});
    // Nothing may stay pending after a save, or a later change of plugin could save the same edit
    // again.
    EXPECT_TRUE(pane->viewModel().cachedChanges.id.isEmpty());
}

TEST_F(VxPluginsViewControllerTest, TypedTextIsSavedBeforeAnotherPluginIsShown) {
    open({withSettings(PluginRow("a").row()), withSettings(PluginRow("b").row())});
    pane->showPluginSettings("a");
    // The field holds "Oslo", so this makes "Oslox". Return is not pressed: changing the plugin
    // has to trigger the save.
    QTest::keyClicks(pane->settingsSection()->rows()[0]->textInput(), "x");
    pane->showPluginSettings("b");
    // Saved under "a", the plugin the text was typed for, although "b" is the one shown by now.
    EXPECT_EQ(store.saved, QStringList{"a"});
    EXPECT_TRUE(store.find("a")->prefsJSON->contains("Oslox"));
    EXPECT_EQ(pane->viewModel().identifier.value(), "b");
}

// An edit ends when another control takes the keyboard or with Return; whatever ends it,
// one click selects, and a value the form took is stored for the plugin the form shows.
TEST_F(VxPluginsViewControllerTest, OneClickSavesAnEditAndSelectsAndNoTypedValueIsLost) {
    const struct {
        const char* what;
        QString search;  // typed in the search field first; empty: none
        QString typed;   // then typed after Alpha's city
        bool clickBeta;  // then a click on Beta's row; else Return in the field
        QString selected;
        QString storedCity;
        QStringList saved;
    } cases[] = {
        {"changed field, click on another row", "", "x", true, "b", "Oslox", {"a"}},
        {"unchanged field, click on another row", "", "", true, "b", "Oslo", {}},
        {"selection cleared by a search, then an edit", "zzz", "y", false, "", "Osloy", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old pane goes before the lists are cleared, so anything it saves while closing
        // cannot count towards the next case.
        pane.reset();
        store.saved.clear();
        store.toasts.clear();
        open({withSettings(PluginRow("a").name("Alpha").row()), withSettings(PluginRow("b").name("Beta").row())});
        pane->view()->activateWindow();
        // An edit ends when the keyboard focus moves, and focus moves between controls only in an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane->view()));
        ASSERT_EQ(pane->viewModel().identifier.value(), "a");
        // A search without matches empties the list and clears the selection, yet the form still
        // shows Alpha and can be edited.
        if (!c.search.isEmpty()) {
            QTest::mouseClick(pane->searchField(), Qt::LeftButton);
            QTest::keyClicks(pane->searchField(), c.search);
            ASSERT_EQ(pane->viewModel().selectedID.value(), "");
        }
        QLineEdit* city = pane->settingsSection()->rows()[0]->textInput();
        QTest::mouseClick(city, Qt::LeftButton);
        // The mouse click puts the cursor wherever it landed; End moves it behind "Oslo", so that
        // typing "x" gives "Oslox".
        QTest::keyClick(city, Qt::Key_End);
        QTest::keyClicks(city, c.typed);
        if (c.clickBeta) {
            // A single click has to do both things: end the edit, which saves it, and select Beta.
            clickCell(1, 20);
        } else {
            QTest::keyClick(city, Qt::Key_Return);
        }
        drainMain();
        EXPECT_EQ(pane->viewModel().selectedID.value(), c.selected);
        // The unchanged field expects an empty list: leaving a field without typing must not save.
        EXPECT_EQ(store.saved, c.saved);
        // The closing quote belongs to the match, so "Oslo" is not found in a stored "Oslox".
        EXPECT_TRUE(store.find("a")->prefsJSON->contains(R"("value":")" + c.storedCity + '"'));
        if (!c.saved.isEmpty()) {
            EXPECT_EQ(store.toasts, QStringList{qtTrId("Pref-PluginSettingsSaved")});
        }
    }
}

TEST_F(VxPluginsViewControllerTest, LeavingThePaneSavesWhatWasTyped) {
    open({withSettings(PluginRow("a").row())});
    pane->showPluginSettings("a");
    QTest::keyClicks(pane->settingsSection()->rows()[0]->textInput(), "y");
    // Hiding the view is the only thing that ends this edit: there is no Return and no other
    // plugin is selected.
    pane->view()->hide();
    EXPECT_EQ(store.saved, QStringList{"a"});
}

TEST_F(VxPluginsViewControllerTest, SelectionSurvivesARebuildAndTheFormKeepsItsFields) {
    open({withSettings(PluginRow("a").name("Alpha").row()), PluginRow("b").name("Beta").row()});
    pane->showPluginSettings("a");
    // Kept to compare the row's identity afterwards: a form built anew would have other row
    // objects, and a cursor or half-typed text would be lost with the old ones.
    const PluginSettingRow* before = pane->settingsSection()->rows().first();
    store.publish(store.plugins.value());  // e.g. another plugin was toggled
    drainMain();
    EXPECT_EQ(pane->viewModel().selectedID.value(), "a");
    EXPECT_EQ(pane->settingsSection()->rows().first(), before);
    // The selection must reach the row's view model too, since that is what marks the row as
    // selected.
    EXPECT_TRUE(cell(0)->viewModel()->rx_selected.value());
}

TEST_F(VxPluginsViewControllerTest, ARowStaysSelectedWhileThereAreRows) {
    open({PluginRow("a").name("Alpha").row(), PluginRow("b").name("Beta").row()});
    EXPECT_EQ(pane->viewModel().selectedID.value(), "a") << "the pane opens on its first row";
    EXPECT_EQ(pane->viewModel().identifier.value(), "a");
    EXPECT_TRUE(cell(0)->viewModel()->rx_selected.value());

    // Created before the list changes, so that the message logged during the update is captured.
    LogCapture log;
    store.publish({PluginRow("b").name("Beta").row()});
    drainMain();
    EXPECT_TRUE(log.contains("Can't find index for a"));
    EXPECT_EQ(pane->viewModel().selectedID.value(), "b") << "a removed plugin's row gives way to the first";

    QTest::keyClicks(pane->searchField(), "zzz");
    EXPECT_EQ(pane->tableView()->model()->rowCount(), 0);
    EXPECT_EQ(pane->viewModel().selectedID.value(), "") << "no rows, no selection";
    pane->searchField()->clear();
    // The selection cleared by the search does not stay empty: as soon as there are rows again,
    // the first one is selected.
    EXPECT_EQ(pane->viewModel().selectedID.value(), "b");
}

TEST_F(VxPluginsViewControllerTest, RowsAlternateTheirBackgrounds) {
    open({PluginRow("a").row()});
    EXPECT_TRUE(pane->tableView()->alternatingRowColors());
}

TEST_F(VxPluginsViewControllerTest, SwitchesFollowTheSurfacesThePluginOffers) {
    // One plugin for each surface, so each selection offers exactly one of the two switches.
    WPlugin menuOnly = PluginRow("m").displayOn(Surface::menubar).row();
    WPlugin dock = PluginRow("d").displayOn(Surface::dock).row();
    open({menuOnly, dock});
    pane->showPluginSettings("m");
    EXPECT_TRUE(pane->menubarSwitch()->offered());
    EXPECT_FALSE(pane->dockSwitch()->offered());
    // The click goes to the outer control at the place of its switch. A surface the plugin does
    // not offer answers with a toast and passes on no choice.
    QTest::mouseClick(pane->dockSwitch(), Qt::LeftButton, {}, pane->dockSwitch()->switchView()->geometry().center());
    EXPECT_EQ(store.toasts, QStringList{qtTrId("Pref-NoDock")});
    EXPECT_TRUE(store.dockChoices.isEmpty());

    pane->showPluginSettings("d");
    pane->dockSwitch()->switchView()->toggle();
    EXPECT_EQ(store.dockChoices, QStringList{"d"});
    pane->dockSwitch()->switchView()->toggle();
    // Switching off is also reported as a choice, with this fixed identifier in place of the
    // plugin's own.
    EXPECT_EQ(store.dockChoices.last(), "app.tavo.preverved.none");
}

TEST_F(VxPluginsViewControllerTest, RefusedMenuBarChangeSnapsBack) {
    store.refuseMenuBar = true;
    open({PluginRow("m").displayOn(Surface::menubar).row()});
    pane->showPluginSettings("m");
    pane->menubarSwitch()->switchView()->toggle();
    // Exactly one request: setting the switch back after the refusal must not count as another
    // change.
    EXPECT_EQ(store.menuBarChoices.size(), 1);
    EXPECT_FALSE(pane->menubarSwitch()->switchView()->isOn);
}

TEST_F(VxPluginsViewControllerTest, ReadmeOfThePluginStillSelectedIsShown) {
    QTemporaryDir first;
    QTemporaryDir second;
    for (const QTemporaryDir* dir : {&first, &second}) {
        // The lower-case name is found as well; writeReadme() uses README.md.
        QFile file(dir->path() + "/readme.md");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dir == &first ? "# First" : "# Second");
    }
    open({PluginRow("a").name("A").folder(first.path()).row(), PluginRow("b").name("B").folder(second.path()).row()});
    pane->showPluginSettings("a");
    pane->showPluginSettings("b");  // the first page, if it comes later, is dropped
    // Settled must mean settled for "b", the plugin selected last, even though reading "a" was
    // started just before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->readmeSettled(); }, 20'000));
    ASSERT_TRUE(readmePageShows(pane->readmeView(), "Second"));
    EXPECT_FALSE(readmePageText(pane->readmeView()).contains("First"));
}

// Without a readme the Readme tab says so, as the Settings tab says there are no
// settings: the same centred text in the same place; with one it shows the page.
TEST_F(VxPluginsViewControllerTest, TheReadmeTabSaysWhenThePluginHasNone) {
    QTemporaryDir withReadme;
    QTemporaryDir withoutReadme;
    writeReadme(withReadme, "# Read me\n\nHow it works.");
    open({PluginRow("a").name("a").folder(withoutReadme.path()).row(),
          PluginRow("b").name("b").folder(withReadme.path()).row()});
    QLabel* noReadme = pane->noReadmeLabel();
    const QLabel* noSettings = pane->noSettingsLabel();
    // Goes back to "a" at the end, so the label must also return after a page was shown and not
    // only appear at the start.
    for (const auto& [select, hasReadme] : {std::pair{"a", false}, {"b", true}, {"a", false}}) {
        SCOPED_TRACE(select);
        pane->showPluginSettings(select);
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->readmeSettled(); }, 20'000));
        drainMain();
        // Without a readme the pane opens on Settings, and widgets on a tab that is not in front
        // are not visible, so the tab is picked here.
        pane->tabView()->setCurrentIndex(1);
        EXPECT_EQ(noReadme->isVisible(), !hasReadme);
        EXPECT_EQ(pane->readmeView()->isVisible(), hasReadme);
        if (hasReadme) {
            EXPECT_TRUE(readmePageShows(pane->readmeView(), "How it works."));
        }
    }
    EXPECT_EQ(noReadme->text(), "This plugin has no readme.");
    // Brings the other label to the front so that its page is laid out before the positions are
    // compared.
    pane->tabView()->setCurrentIndex(0);
    ASSERT_TRUE(noSettings->isVisible());
    // Each geometry is relative to the label's own page, so equal values mean the same place on
    // both tabs.
    EXPECT_EQ(noReadme->geometry(), noSettings->geometry());
    EXPECT_EQ(noReadme->alignment(), noSettings->alignment());
    EXPECT_EQ(noReadme->font(), noSettings->font());
    // The colour is read through each label's own foreground role, so labels that use different
    // roles still compare by the colour they show.
    EXPECT_EQ(noReadme->palette().color(noReadme->foregroundRole()),
              noSettings->palette().color(noSettings->foregroundRole()));
}

// Links keep working after one was followed, within a plugin's pages and in another
// plugin's readme; and while a plugin's readme is read the tab shows nothing of the
// plugin selected before.
TEST_F(VxPluginsViewControllerTest, ReadmeLinksKeepWorkingAfterOneWasFollowedAndAcrossPlugins) {
    QTemporaryDir a;
    QTemporaryDir b;
    // The links form a chain: the readme leads to docs/page.html, which links to more.html in its
    // own folder with a fragment at the end.
    writeReadme(a, "# Readme of A\n\n[next](docs/page.html)");
    ASSERT_TRUE(writeFile(a.path() + "/docs/page.html", "<p>Page of A: <a href=\"more.html#end\">more</a></p>"));
    ASSERT_TRUE(writeFile(a.path() + "/docs/more.html", "<p>More of A</p><p><a name=\"end\">End of A</a></p>"));
    writeReadme(b, "# Readme of B\n\n[next](page.html)");
    ASSERT_TRUE(writeFile(b.path() + "/page.html", "<p>Page of B</p>"));
    open({PluginRow("a").name("A").folder(a.path()).row(), PluginRow("b").name("B").folder(b.path()).row()});
    ReadmeView* view = pane->readmeView();
    // True only if the readme settles in time and the page then shows the text. The first
    // condition must hold before the second is tried.
    const auto settledOn = [&](const QString& text) {
        return QTest::qWaitFor([&] { return pane->readmeSettled(); }, 20'000) && readmePageShows(view, text);
    };
    pane->showPluginSettings("a");
    pane->tabView()->setCurrentIndex(1);
    ASSERT_TRUE(settledOn("Readme of A"));
    clickReadmeLink(view, "next");
    ASSERT_TRUE(settledOn("Page of A"));
    clickReadmeLink(view, "more");  // relative to the page's own folder
    ASSERT_TRUE(settledOn("More of A"));

    pane->showPluginSettings("b");
    // Checked at once, without waiting, since the gap before B's readme is ready is the moment
    // when A's page could remain. Hidden or already replaced are both fine.
    EXPECT_TRUE(view->pageView()->isHidden() || !readmePageText(view).contains("of A")) << "A's page under B's name";
    pane->tabView()->setCurrentIndex(1);
    ASSERT_TRUE(settledOn("Readme of B"));
    clickReadmeLink(view, "next");
    ASSERT_TRUE(settledOn("Page of B"));

    pane->showPluginSettings("a");
    EXPECT_TRUE(view->pageView()->isHidden() || !readmePageText(view).contains("of B"));
    pane->tabView()->setCurrentIndex(1);
    // Returning to "a" starts at its readme again, not at the page that was followed last, and its
    // links work a second time.
    ASSERT_TRUE(settledOn("Readme of A"));
    clickReadmeLink(view, "next");
    ASSERT_TRUE(settledOn("Page of A"));
}

// A readme that is there but cannot be shown, and a linked page that cannot, say why;
// "This plugin has no readme." stays for a plugin that has none.
TEST_F(VxPluginsViewControllerTest, TheReadmeTabSaysWhyAReadmeCannotBeShown) {
    QTemporaryDir folders;
    // The large readme has 2 << 20 = 2,097,152 bytes, twice the limit of 1 MiB. In the Latin-1 one
    // the byte E9 would begin a three-byte sequence in UTF-8, but the text ends there, so it is
    // not valid.
    const struct {
        const char* name;
        QByteArray readme;  // empty: no readme
        QString message;
    } cases[] = {
        {"none", "", "This plugin has no readme."},
        {"two-mib", QByteArray(2 << 20, 'a'), "This plugin's readme could not be shown: it is larger than 1 MiB."},
        {"latin-1", "Caf\xE9", "This plugin's readme could not be shown: it is not UTF-8 text."},
        {"fifo", "", "This plugin's readme could not be shown: it is not a regular file."},
    };
    QList<WPlugin> plugins;
    for (const auto& c : cases) {
        const QString folder = folders.path() + "/" + c.name;
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!c.readme.isEmpty()) {
            ASSERT_TRUE(writeFile(folder + "/README.md", c.readme));
        }
        if (QString(c.name) == "fifo") {
            // Opening a named pipe for reading normally blocks until something writes to it, so
            // its type has to be noticed before it is read. Otherwise the readme would not settle.
            ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/README.md").constData(), 0600), 0);
        }
        plugins.append(PluginRow(c.name).name(c.name).folder(folder).row());
    }
    ASSERT_TRUE(writeFile(folders.path() + "/linked/README.md", "[gone](gone.html)"));
    // This readme can be shown; only the page it links to does not exist.
    plugins.append(PluginRow("linked").name("linked").folder(folders.path() + "/linked").row());
    open(plugins);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane->showPluginSettings(c.name);
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->readmeSettled(); }));
        pane->tabView()->setCurrentIndex(1);
        // Waits again because bringing the tab to the front may start more reading.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->readmeSettled(); }));
        EXPECT_TRUE(pane->noReadmeLabel()->isVisible());
        EXPECT_FALSE(pane->readmeView()->isVisible());
        EXPECT_EQ(pane->noReadmeLabel()->text(), c.message);
    }
    pane->showPluginSettings("linked");
    pane->tabView()->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->readmeSettled() && pane->readmeView()->isVisible(); }, 20'000));
    clickReadmeLink(pane->readmeView(), "gone");
    // Settled alone could still be true from the readme shown before the click, so the label has
    // to be visible as well.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return pane->readmeSettled() && pane->noReadmeLabel()->isVisible(); }, 20'000));
    // The message speaks of a page of the readme, which tells a broken link from a readme that
    // cannot be shown itself.
    EXPECT_EQ(pane->noReadmeLabel()->text(),
              "This page of the readme could not be shown: there is no such file in the plugin's folder.");
}

TEST_F(VxPluginsViewControllerTest, PluginAskedForBeforeItsRowIsListedIsSelectedWhenItArrives) {
    open({PluginRow("a").name("Alpha").row()});
    pane->showPluginSettings("new");  // just installed, the list not yet published
    // An unknown identifier leaves the selection where it is, but the request is remembered until
    // a list contains it.
    EXPECT_EQ(pane->viewModel().selectedID.value(), "a");
    store.publish({PluginRow("a").name("Alpha").row(), PluginRow("new").name("Newcomer").row()});
    EXPECT_EQ(pane->viewModel().selectedID.value(), "new");
    store.publish(store.plugins.value());  // a later list does not select it again
    // Row 0 is Alpha. Had the earlier request not been dropped once fulfilled, the next list would
    // move the selection back to "new".
    pane->tableView()->selectRow(0);
    store.publish(store.plugins.value());
    EXPECT_EQ(pane->viewModel().selectedID.value(), "a");
}

TEST_F(VxPluginsViewControllerTest, UpdateButtonOnlyForAPluginWithAnUpdate) {
    // Set before open(), and it holds plugin identifiers: only "b" has an update waiting.
    store.updateList.accept({"b"});
    open({PluginRow("a").name("Alpha").row(), PluginRow("b").name("Beta").row()});
    pane->showPluginSettings("a");
    EXPECT_TRUE(pane->updateButton()->isHidden());
    pane->showPluginSettings("b");
    ASSERT_FALSE(pane->updateButton()->isHidden());
    pane->updateButton()->click();
    EXPECT_EQ(store.updated, QStringList{"b"});
}

TEST_F(VxPluginsViewControllerTest, CheckAllLooksForUpdatesOfEveryPlugin) {
    open({PluginRow("a").name("Alpha").row()});
    pane->checkAllButton()->click();
    EXPECT_EQ(store.checkAllRuns, 1);
    EXPECT_FALSE(pane->checkAllButton()->toolTip().isEmpty());
}

TEST_F(VxPluginsViewControllerTest, TheAuthorLineShowsOnlyForANamedAuthor) {
    // Four kinds of author: named, empty, blanks only and not set at all. The last three count as
    // having none.
    WPlugin named = PluginRow("n").name("Named").row();
    named.createdBy = "Lab 9";
    WPlugin empty = PluginRow("e").name("Empty").row();
    empty.createdBy = "";
    WPlugin blank = PluginRow("b").name("Blank").row();
    blank.createdBy = "  ";
    open({named, empty, blank, PluginRow("x").name("Without").row()});
    for (const char* identifier : {"e", "b", "x"}) {
        pane->showPluginSettings(identifier);
        EXPECT_EQ(pane->viewModel().authorText.value(), "") << identifier;
        EXPECT_TRUE(pane->infoAuthorLabel()->isHidden()) << identifier;
    }
    // The named author comes last, so the line must show again after having been hidden for the
    // others.
    pane->showPluginSettings("n");
    EXPECT_EQ(pane->viewModel().authorText.value(), "by Lab 9");
    EXPECT_FALSE(pane->infoAuthorLabel()->isHidden());
}

// The header's name is one line within the pane: a name at its bound is cut with "…"
// where the header ends instead of widening the pane or running out of it.
TEST_F(VxPluginsViewControllerTest, TheHeaderNameIsCutWithAnEllipsisWithinThePane) {
    // The longest name allowed, made of a wide letter, so that it cannot fit into a pane 760
    // pixels wide.
    open({PluginRow("n").name(QString(PluginConfig::kMaxNameLength, QLatin1Char('W'))).row()});
    // Taken before the plugin is shown again, to notice a long name that pushes the pane wider.
    const int paneWidth = pane->view()->width();
    pane->showPluginSettings("n");
    drainMain();
    QLabel* name = pane->infoNameLabel();
    const auto* line = qobject_cast<MiniRowLabel*>(name);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->shownText().endsWith(QChar(0x2026))) << line->shownText().toStdString();
    // Maps the label's right edge into the pane's coordinates, as its own position is relative to
    // its parent.
    EXPECT_LE(name->mapTo(pane->view(), QPoint(name->width(), 0)).x(), paneWidth);
    EXPECT_EQ(pane->view()->width(), paneWidth);
}

TEST_F(VxPluginsViewControllerTest, TheRowWhoseMenuIsOpenShowsARing) {
    // Only the menu items are replaced; the other actions still go to the store.
    VxPluginsViewController::Actions actions = store.actions();
    actions.contextMenuItems = [](const QString& identifier, QMenu* menu) {
        // The menu is the action's parent, so the action is deleted together with it.
        return QList<QAction*>{new QAction(identifier, menu)};
    };
    open({PluginRow("a").name("Alpha").row(), PluginRow("b").name("Beta").row()}, actions);
    QMenu* menu = nullptr;
    pane->tableView()->customContextMenuRequested(cell(1)->geometry().center());
    // The assignment inside the condition is intended: it keeps the menu for the steps below and
    // is true once a menu has popped up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    EXPECT_TRUE(cell(1)->drawFocusRing());
    EXPECT_FALSE(cell(0)->drawFocusRing());
    menu->close();
    // Checked without running the event loop, so the ring has to go while the menu is closing.
    EXPECT_FALSE(cell(1)->drawFocusRing());
}

TEST_F(VxPluginsViewControllerTest, GetPluginsOpensTheProductSite) {
    // The button must work without any plugin listed or selected.
    open({});
    pane->getPluginsButton()->click();
    EXPECT_EQ(store.opened, QList<QUrl>{QUrl("https://tavo.app")});
}

TEST(PluginFileDialog, OpenChoosesAPackageOrAFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("unpacked"));
    QFile package(dir.filePath("weather.tavoplugin"));
    // An empty file is enough, since only the chosen path is compared and the content is not read
    // here.
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.close();
    // The same dialog has to accept a file and a directory, each with a fresh dialog so that no
    // earlier choice remains.
    for (const QString& chosen : {dir.filePath("weather.tavoplugin"), dir.filePath("unpacked")}) {
        PluginFileDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), "Choose a plugin file");
        dialog.setDirectory(dir.path());
        dialog.selectFile(chosen);
        // Accepting directly stands in for the user's confirmation, so the dialog is never run and
        // the test does not block.
        dialog.accept();
        EXPECT_EQ(dialog.chosenPath(), chosen);
    }
    PluginFileDialog cancelled;
    cancelled.reject();
    // An empty path is how a caller tells a cancelled dialog from a choice.
    EXPECT_EQ(cancelled.chosenPath(), "");
}
