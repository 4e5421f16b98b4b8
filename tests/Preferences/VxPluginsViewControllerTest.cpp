#include "Preferences/VxPluginsViewController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Preferences/PluginSettingRow.h"
#include "Preferences/PluginsPaneTestSupport.h"
#include "Preferences/VxPluginCell.h"
#include "support/DrainMain.h"
#include "support/LogCapture.h"

using namespace panetest;

namespace {

class VxPluginsViewControllerTest : public ::testing::Test {
  protected:
    void open(const QList<WPlugin>& plugins) {
        store.publish(plugins);
        pane = std::make_unique<VxPluginsViewController>(store.dependencies(), store.actions());
        pane->view()->resize(760, 520);
        pane->view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane->view()));
    }

    GeneralPluginCell* cell(int row) const { return qobject_cast<GeneralPluginCell*>(pane->cellAt(row)); }

    void clickCell(int row, int x) const {
        GeneralPluginCell* target = cell(row);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(x, target->height() - 2));
    }

    FakePluginStore store;
    std::unique_ptr<VxPluginsViewController> pane;
};

}  // namespace

TEST_F(VxPluginsViewControllerTest, SearchFiltersTheListAndClearingShowsEveryPlugin) {
    open({PluginRow("w").name("Weather").enabled().row(), PluginRow("x").name("Web Apps").enabled().row()});
    QTest::keyClicks(pane->searchField(), "we a");
    ASSERT_EQ(pane->tableView()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0)->viewModel()->identifier, "w");
    pane->searchField()->clear();
    EXPECT_EQ(pane->tableView()->model()->rowCount(), 2);
}

TEST_F(VxPluginsViewControllerTest, TitleSelectsAndCheckBoxTogglesWithoutSelecting) {
    open({PluginRow("a").name("Alpha").enabled().row(), PluginRow("b").name("Beta").enabled().row()});
    clickCell(1, 20);
    EXPECT_EQ(pane->viewModel().selectedID.value(), "b");
    EXPECT_TRUE(store.toggled.isEmpty());

    // Right of the check box's left edge, below the box itself.
    clickCell(0, cell(0)->checkBox()->x() + 1);
    EXPECT_EQ(store.toggled, QStringList{"a"});
    EXPECT_EQ(pane->viewModel().selectedID.value(), "b");
    // Nothing republished the plugin: the box shows the stored state again.
    EXPECT_TRUE(cell(0)->checkBox()->isChecked());
}

TEST_F(VxPluginsViewControllerTest, SelectedTitleIsWhiteOnTheSelectionFillInTheLightAppearance) {
    open({PluginRow("a").name("Alpha").enabled().row()});
    pane->showPluginSettings("a");
    EXPECT_EQ(cell(0)->titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(VxColor::named(u"Vx-Plugin-Bg-Selected")->resolved(Appearance::light).alpha(), 255);
}

TEST_F(VxPluginsViewControllerTest, SettingsTabOrReadmeTabByTheSettingsThePluginHas) {
    open({withSettings(PluginRow("s").name("Settings").row()), PluginRow("n").name("None").row()});
    pane->showPluginSettings("s");
    EXPECT_EQ(pane->tabView()->currentIndex(), 0);
    EXPECT_TRUE(pane->noSettingsLabel()->isHidden());
    EXPECT_EQ(pane->settingsSection()->rows().size(), 4);
    pane->showPluginSettings("n");
    EXPECT_EQ(pane->tabView()->currentIndex(), 1);
    EXPECT_FALSE(pane->noSettingsLabel()->isHidden());
}

TEST_F(VxPluginsViewControllerTest, ReturnInANumberFieldSavesItsNormalisedValue) {
    open({withSettings(PluginRow("s").row())});
    pane->showPluginSettings("s");
    QLineEdit* number = pane->settingsSection()->rows()[1]->textInput();
    number->clear();
    QTest::keyClicks(number, "12.0");
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(store.saved, QStringList{"s"});
    EXPECT_TRUE(store.find("s")->prefsJSON->contains(R"("value":"12")"));
    EXPECT_EQ(store.toasts, QStringList{qtTrId("Pref-PluginSettingsSaved")});
    EXPECT_TRUE(pane->viewModel().cachedChanges.id.isEmpty());
}

TEST_F(VxPluginsViewControllerTest, TypedTextIsSavedBeforeAnotherPluginIsShown) {
    open({withSettings(PluginRow("a").row()), withSettings(PluginRow("b").row())});
    pane->showPluginSettings("a");
    QTest::keyClicks(pane->settingsSection()->rows()[0]->textInput(), "x");
    pane->showPluginSettings("b");
    EXPECT_EQ(store.saved, QStringList{"a"});
    EXPECT_TRUE(store.find("a")->prefsJSON->contains("Oslox"));
    EXPECT_EQ(pane->viewModel().identifier.value(), "b");
}

TEST_F(VxPluginsViewControllerTest, LeavingThePaneSavesWhatWasTyped) {
    open({withSettings(PluginRow("a").row())});
    pane->showPluginSettings("a");
    QTest::keyClicks(pane->settingsSection()->rows()[0]->textInput(), "y");
    pane->view()->hide();
    EXPECT_EQ(store.saved, QStringList{"a"});
}

TEST_F(VxPluginsViewControllerTest, SelectionSurvivesARebuildAndTheFormKeepsItsFields) {
    open({withSettings(PluginRow("a").name("Alpha").row()), PluginRow("b").name("Beta").row()});
    pane->showPluginSettings("a");
    const PluginSettingRow* before = pane->settingsSection()->rows().first();
    store.publish(store.plugins.value());  // e.g. another plugin was toggled
    drainMain();
    EXPECT_EQ(pane->viewModel().selectedID.value(), "a");
    EXPECT_EQ(pane->settingsSection()->rows().first(), before);
    EXPECT_TRUE(cell(0)->viewModel()->rx_selected.value());
}

TEST_F(VxPluginsViewControllerTest, RemovedSelectionIsClearedAndLogged) {
    open({PluginRow("a").name("Alpha").row(), PluginRow("b").name("Beta").row()});
    pane->showPluginSettings("a");
    LogCapture log;
    store.publish({PluginRow("b").name("Beta").row()});
    drainMain();
    EXPECT_TRUE(log.contains("Can't find index for a"));
    EXPECT_EQ(pane->viewModel().selectedID.value(), "");
}

TEST_F(VxPluginsViewControllerTest, SwitchesFollowTheSurfacesThePluginOffers) {
    WPlugin menuOnly = PluginRow("m").displayOn(Surface::menubar).row();
    WPlugin dock = PluginRow("d").displayOn(Surface::dock).row();
    open({menuOnly, dock});
    pane->showPluginSettings("m");
    EXPECT_TRUE(pane->menubarSwitch()->offered());
    EXPECT_FALSE(pane->dockSwitch()->offered());
    QTest::mouseClick(pane->dockSwitch(), Qt::LeftButton, {}, pane->dockSwitch()->switchView()->geometry().center());
    EXPECT_EQ(store.toasts, QStringList{qtTrId("Pref-NoDock")});
    EXPECT_TRUE(store.dockChoices.isEmpty());

    pane->showPluginSettings("d");
    pane->dockSwitch()->switchView()->toggle();
    EXPECT_EQ(store.dockChoices, QStringList{"d"});
    pane->dockSwitch()->switchView()->toggle();
    EXPECT_EQ(store.dockChoices.last(), "app.tavo.preverved.none");
}

TEST_F(VxPluginsViewControllerTest, RefusedMenuBarChangeSnapsBack) {
    store.refuseMenuBar = true;
    open({PluginRow("m").displayOn(Surface::menubar).row()});
    pane->showPluginSettings("m");
    pane->menubarSwitch()->switchView()->toggle();
    EXPECT_EQ(store.menuBarChoices.size(), 1);
    EXPECT_FALSE(pane->menubarSwitch()->switchView()->isOn);
}

TEST_F(VxPluginsViewControllerTest, ReadmeOfThePluginStillSelectedIsShown) {
    QTemporaryDir first;
    QTemporaryDir second;
    for (const QTemporaryDir* dir : {&first, &second}) {
        QFile file(dir->path() + "/readme.md");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dir == &first ? "# First" : "# Second");
    }
    open({PluginRow("a").name("A").folder(first.path()).row(), PluginRow("b").name("B").folder(second.path()).row()});
    pane->showPluginSettings("a");
    pane->showPluginSettings("b");  // the first page, if it comes later, is dropped
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->readmeView()->toPlainText().contains("Second"); }));
    QTest::qWait(50);
    EXPECT_FALSE(pane->readmeView()->toPlainText().contains("First"));
}

TEST_F(VxPluginsViewControllerTest, PluginAskedForBeforeItsRowIsListedIsSelectedWhenItArrives) {
    open({PluginRow("a").name("Alpha").row()});
    pane->showPluginSettings("new");  // just installed, the list not yet published
    EXPECT_TRUE(pane->viewModel().selectedID.value().isEmpty());
    store.publish({PluginRow("a").name("Alpha").row(), PluginRow("new").name("Newcomer").row()});
    EXPECT_EQ(pane->viewModel().selectedID.value(), "new");
    store.publish(store.plugins.value());  // a later list does not select it again
    pane->tableView()->selectRow(0);
    store.publish(store.plugins.value());
    EXPECT_EQ(pane->viewModel().selectedID.value(), "a");
}

TEST_F(VxPluginsViewControllerTest, UpdateButtonOnlyForAPluginWithAnUpdate) {
    store.updateList.accept({"b"});
    open({PluginRow("a").name("Alpha").row(), PluginRow("b").name("Beta").row()});
    pane->showPluginSettings("a");
    EXPECT_TRUE(pane->updateButton()->isHidden());
    pane->showPluginSettings("b");
    ASSERT_FALSE(pane->updateButton()->isHidden());
    pane->updateButton()->click();
    EXPECT_EQ(store.updated, QStringList{"b"});
}

TEST_F(VxPluginsViewControllerTest, GetPluginsOpensTheProductSite) {
    open({});
    pane->getPluginsButton()->click();
    EXPECT_EQ(store.opened, QList<QUrl>{QUrl("https://tavo.app")});
}
