/*
 * Checks which plugins two choice lists show, in what order, and which radio buttons are on. The
 * lists come from view models fed by relays, so a test publishes rows or moves a selection and
 * reads the models back at once, with no event loop. Most stores come from the shared fake, but
 * the test of the stored Dock choice makes its own, because the fake registers a default and could
 * not show a setting with no value. Row models are reduced to identifiers so that results compare
 * as plain string lists.
 */
#include <gtest/gtest.h>

#include "Preferences/ChoicePanesTestSupport.h"
#include "Preferences/VxDockNoneCell.h"
#include "support/LogCapture.h"

using namespace choicetest;

namespace {

// A template because the Dock and menu-bar lists have different row types; an identifier member is
// all it needs.
template <typename Model>
QStringList identifiersOf(const QList<std::shared_ptr<Model>>& models) {
    QStringList identifiers;
    for (const auto& model : models) identifiers.append(model->identifier);
    return identifiers;
}

// The identifiers of the rows whose radio button is on.
template <typename Model>
QStringList chosenOf(const QList<std::shared_ptr<Model>>& models) {
    QStringList chosen;
    for (const auto& model : models) {
        if (model->radioSelected.value()) chosen.append(model->identifier);
    }
    return chosen;
}

}  // namespace

TEST(PluginChoiceLists, DockListsEnabledDockPluginsByNameAndMenuBarPutsChosenFirst) {
    FakeChoices choices;
    const auto menuBar = static_cast<qint64>(Surface::menubar);
    choices.publish({
        PluginRow("notes").name("Notes").enabled().displayOn(Surface::menubar).row(),  // no Dock
        offering("off", "Alpha", false, menuBar),                                      // disabled
        offering("c1", "Clock"),
        offering("dial", "Dial", true, menuBar),
        offering("c2", "clock"),
        offering("beta", "beta", true, menuBar),
        offering("e", "\u00C9t\u00E9"),
    });
    VxDockViewModel dock(choices.dock());
    // "Clock" and "clock" are equal without case, so c1 and c2 keep the order they were published
    // in. The accented name sorts after the ASCII ones and comes last.
    EXPECT_EQ(identifiersOf(dock.cellModels.value()), (QStringList{"beta", "c1", "c2", "dial", "e"}));

    // In place before the model is made, so that the count logged for its first list is caught.
    LogCapture log;
    VxMenuBarViewModel menu(choices.menuBar());
    // The chosen beta and dial lead, then the others follow in name order. The plugin "off"
    // carries the menu-bar bit too, but being disabled it is not listed at all.
    EXPECT_EQ(identifiersOf(menu.cellModels.value()), (QStringList{"beta", "dial", "c1", "c2", "notes", "e"}));
    EXPECT_TRUE(log.contains("VxMenuBarCellModel count: 6"));

    // Neither row qualifies, one being disabled and the other offering the Dock alone, so the
    // existing model must empty its list.
    choices.publish({offering("off", "Off", false), PluginRow("dockOnly").enabled().displayOn(Surface::dock).row()});
    EXPECT_TRUE(menu.cellModels.value().isEmpty());
    EXPECT_TRUE(log.contains("VxMenuBarCellModel count: 0"));
}

TEST(PluginChoiceLists, DockRadioFollowsTheStoredChoice) {
    struct Case {
        const char* name;
        std::optional<QString> stored;  // nothing: no value at all
        QStringList chosenRows;
        bool noneRowOn;
    };
    // Only the stored placeholder turns the None row on. With no value, or with an identifier that
    // matches no listed plugin, no radio button is on anywhere.
    const QList<Case> cases{
        {"placeholder", kNone, {}, true},
        {"absent", std::nullopt, {}, false},
        {"listed", QStringLiteral("b"), {"b"}, false},
        {"unknown", QStringLiteral("gone"), {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir dir;
        // A new store for each case with no default registered, so "absent" really has no value
        // and no case sees the last one's choice.
        UserDefaults defaults(dir.path() + "/settings.json");
        if (test.stored) {
            ASSERT_TRUE(defaults.set(rawValue(PreferKey::dockPluginID), *test.stored));
        }
        const rx::Observable<QVariant> stored = defaults.observe(rawValue(PreferKey::dockPluginID));
        rx::Relay<QList<WPlugin>> plugins({offering("a", "A"), offering("b", "B")});
        rx::Relay<std::optional<QString>> selection(test.stored);
        VxDockViewModel model({plugins, selection, stored});
        VxDockNoneCell none(stored, [] { return Appearance::light; });
        EXPECT_EQ(chosenOf(model.cellModels.value()), test.chosenRows);
        EXPECT_EQ(none.radioSelected.value(), test.noneRowOn);
        EXPECT_EQ(none.radioButton()->isChecked(), test.noneRowOn);
    }
}

TEST(PluginChoiceLists, ANewDockChoiceRemakesTheRowsAndMovesTheRadio) {
    FakeChoices choices;
    choices.publish({offering("a", "A"), offering("b", "B")});
    VxDockViewModel model(choices.dock());
    // Holding the old list keeps its rows alive, so a new row cannot take over an old address and
    // pass for the same object in the comparison below.
    const auto before = model.cellModels.value();
    // The fake passes the stored value on to dockSelection, and that makes the model build its
    // rows again.
    ASSERT_TRUE(choices.defaults.set(rawValue(PreferKey::dockPluginID), "a"));
    EXPECT_NE(model.cellModels.value().first(), before.first());
    EXPECT_EQ(chosenOf(model.cellModels.value()), QStringList{"a"});
    // Moves the selection alone while the setting still holds "a", which shows that the rows
    // follow the selection.
    choices.dockSelection.accept(QStringLiteral("b"));
    EXPECT_EQ(chosenOf(model.cellModels.value()), QStringList{"b"});
}

TEST(PluginChoiceLists, MenuBarRadioFollowsTheSelectedIdentifiers) {
    FakeChoices choices;
    choices.publish({offering("a", "A"), offering("b", "B"), offering("c", "C")});
    VxMenuBarViewModel model(choices.menuBar());
    // The selection is sent directly and the rows' own bits stay 0, so the radio buttons can only
    // be following the identifiers. In the last case "x" names no row and is passed over, leaving
    // "c".
    const QList<std::pair<QStringList, QStringList>> cases{
        {{}, {}}, {{"b"}, {"b"}}, {{"a", "c"}, {"a", "c"}}, {{"x", "c"}, {"c"}}};
    for (const auto& [selected, chosen] : cases) {
        choices.menuBarSelection.accept(selected);
        EXPECT_EQ(chosenOf(model.cellModels.value()), chosen) << selected.join(',').toStdString();
    }
}
