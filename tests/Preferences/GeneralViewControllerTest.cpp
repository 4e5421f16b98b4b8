/*
 * Drives a settings pane through its widgets and checks both directions: what a click or choice
 * stores, and how a change in the store moves the widgets. Each test makes its own helper object,
 * which holds the pane, its settings, a key registry, the recorded events and a switch that makes
 * the start-at-login request fail. Pop-up choices go through choose(), because changing the index
 * alone would not run the pane's action. Steps within a test build on what earlier steps stored,
 * so their order matters.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Preferences/PreferencesTestSupport.h"
#include "support/KeyCombinationPrinter.h"

using namespace preferencestest;

namespace {

// What the registry must hold once "Ctrl + Space", index 4 of the toggle pop-up, is chosen.
const KeyCombination kControlSpace = KeyCombination::key(49, KeyModifier::control);

// Chooses the pop-up item as a user does, so the pop-up's own signal runs the action.
void choose(QComboBox* popUp, int index) {
    // This call does not emit activated, which Qt sends for a user's choice. The index is set
    // first so that code run by the signal finds the new selection in place.
    popUp->setCurrentIndex(index);
    emit popUp->activated(index);
}

}  // namespace

TEST(GeneralViewController, HotKeyPopUpsFollowTheStoredChoices) {
    GeneralPane general;
    EXPECT_EQ(general.pane->shortcutButton->count(), 5);
    EXPECT_EQ(general.pane->shortcutButton->itemText(3), "Alt + Space") << "X keyboards name the keys";
    EXPECT_EQ(general.pane->pasteboardShortcutButton->count(), 6);

    // Changes made elsewhere move the selection at once; anything but a choice means the usual key.
    const struct {
        const char* key;
        QVariant stored;
        int selected;
    } cases[] = {
        {"toggleApp", QVariant(), 3}, {"toggleApp", 0, 0},          {"toggleApp", 1, 1},
        {"toggleApp", 2, 2},          {"toggleApp", 4, 4},          {"toggleApp", 3, 3},
        {"toggleApp", 9, 3},          {"toggleApp", "x", 3},        {"togglePasteHistory", QVariant(), 1},
        {"togglePasteHistory", 5, 5}, {"togglePasteHistory", 6, 1},
    };
    // One pane goes through the rows in order, so a row starts from the selection the last one
    // left. The toggle pop-up has indexes 0 to 4 and falls back to 3 for a missing value, for 9
    // and for "x". The paste pop-up has indexes 0 to 5, so 5 is its last choice, while 6 falls
    // back to 1.
    for (const auto& c : cases) {
        EXPECT_TRUE(general.settings.defaults.set(c.key, c.stored));
        QComboBox* popUp =
            QString(c.key) == "toggleApp" ? general.pane->shortcutButton : general.pane->pasteboardShortcutButton;
        EXPECT_EQ(popUp->currentIndex(), c.selected) << c.key << " = " << c.stored.toString().toStdString();
    }
}

TEST(GeneralViewController, ChosenKeyIsStoredReportedAndGrabbed) {
    GeneralPane general;
    choose(general.pane->shortcutButton, 4);

    EXPECT_EQ(general.settings.defaults.object("toggleApp"), 4);
    EXPECT_EQ(general.events, QStringList{"prefSetGlobalToggleHotkey"});
    EXPECT_EQ(general.eventProperties, (QMap<QString, QString>{{"hotkey", "Ctrl + Space"}}));
    // The stored number alone is not enough: the service must have registered the matching
    // combination under the toggle identifier.
    EXPECT_EQ(general.registry->registrations.at(HotKeyService::toggleTavoIdentifier.toString()).combination,
              kControlSpace);
    EXPECT_TRUE(general.pane->toggleKeyNote->isHidden());

    // The handlers are called directly because the pop-ups cannot select such indexes. A QComboBox
    // uses -1 for no selection, and 6 is one past the last of the six paste choices.
    general.pane->shortcutSelectionChanged(-1);
    general.pane->pasteShortcutSelectionChanged(6);
    EXPECT_EQ(general.settings.defaults.object("toggleApp"), 4) << "no choice at that index: nothing stored";
    // Still the one event from the valid choice above; the two bad indexes report nothing.
    EXPECT_EQ(general.events.size(), 1);
}

TEST(GeneralViewController, RefusedKeyShowsTheNoteAndStaysChosen) {
    GeneralPane general;
    // Makes the registry refuse this combination, as if another program held it, before the pane
    // asks for it.
    general.registry->takenByOthers << kControlSpace;
    choose(general.pane->shortcutButton, 4);

    EXPECT_FALSE(general.pane->toggleKeyNote->isHidden());
    EXPECT_TRUE(general.pane->pasteHistoryKeyNote->isHidden());
    // A refused grab affects the note, not the setting: the choice stays stored and selected.
    EXPECT_EQ(general.settings.defaults.object("toggleApp"), 4);
    EXPECT_EQ(general.pane->shortcutButton->currentIndex(), 4);

    choose(general.pane->shortcutButton, 0);
    EXPECT_TRUE(general.pane->toggleKeyNote->isHidden()) << "no key, nothing refused";
}

TEST(GeneralViewController, LoginStartIsStoredOnlyWhenItChanged) {
    GeneralPane general;
    QCheckBox* box = general.pane->autoLaunchButton;
    EXPECT_FALSE(box->isChecked());

    general.loginStartWorks = false;
    // click() ticks the box before the pane's handler runs, so after the failed request the pane
    // has to untick it again.
    box->click();
    EXPECT_EQ(general.loginRequests, QList<bool>{true});
    EXPECT_FALSE(general.settings.defaults.object("launchAtLogin").isValid()) << "a failed change stores nothing";
    EXPECT_FALSE(box->isChecked()) << "the box shows what is stored";
    EXPECT_TRUE(box->isEnabled());

    general.loginStartWorks = true;
    box->click();
    EXPECT_EQ(general.settings.defaults.object("launchAtLogin"), true);
    EXPECT_TRUE(box->isChecked());
    box->click();
    // Three clicks gave three requests: on (failed), on again, then off. The second asked for on
    // once more because the failed one had stored nothing.
    EXPECT_EQ(general.loginRequests, (QList<bool>{true, true, false}));
    EXPECT_EQ(general.settings.defaults.object("launchAtLogin"), false);
}

TEST(GeneralViewController, CheckboxesStoreTheirFlags) {
    GeneralPane general;
    // Gives the box a known starting state, so the first click means off and the second means on.
    EXPECT_TRUE(general.settings.defaults.set("showTavoIconMenuBar", true));
    general.pane->menuCheckbox->click();
    EXPECT_EQ(general.settings.defaults.object("showTavoIconMenuBar"), false);
    EXPECT_FALSE(general.pane->menuCheckbox->isChecked());
    general.pane->menuCheckbox->click();
    EXPECT_EQ(general.settings.defaults.object("showTavoIconMenuBar"), true);

    general.pane->forceEngOnSearchCheckbox->click();
    EXPECT_EQ(general.settings.defaults.object("forceEngOnSearch"), true);
    EXPECT_TRUE(general.settings.defaults.set("forceEngOnSearch", false));
    EXPECT_FALSE(general.pane->forceEngOnSearchCheckbox->isChecked()) << "follows changes made elsewhere";
}

TEST(GeneralViewController, EnginePopUpFollowsTheSetting) {
    GeneralPane general;
    QComboBox* engines = general.pane->searchEngineButton;
    EXPECT_EQ(engines->count(), 8);
    EXPECT_EQ(engines->currentText(), "Google");
    choose(engines, 2);
    EXPECT_EQ(general.settings.defaults.object("searchEngine"), "Bing");
    // An invalid QVariant removes the stored value, so the pop-up has to move back from Bing
    // without a choice by the user.
    EXPECT_TRUE(general.settings.defaults.set("searchEngine", QVariant()));
    EXPECT_EQ(engines->currentText(), "Google") << "a removed engine means Google, as searches do";
}

TEST(GeneralViewController, ButtonsReachTheirCommands) {
    GeneralPane general;
    general.pane->restoreDefaultButton->click();
    // The helper counts the request and the process goes on, so the checks below still run.
    general.pane->quitButton->click();
    EXPECT_EQ(general.restores, 1);
    EXPECT_EQ(general.quits, 1);
    EXPECT_EQ(lastEventProperties("quitApp")["from"], "preferences");
    // Neither an accessibility permission nor an updater exists here.
    EXPECT_FALSE(general.pane->authorizeButton->isEnabled());
    EXPECT_FALSE(general.pane->checkButton->isEnabled());
    EXPECT_TRUE(general.pane->checkUpdateCheckbox->isHidden());
    // Only the two ends of the text are compared, so a new version number in the middle does not
    // break the test.
    EXPECT_TRUE(general.pane->versionLabel->text().startsWith("Version:  v"));
    EXPECT_TRUE(general.pane->versionLabel->text().endsWith(") Beta 16"));
}
