#include <gtest/gtest.h>

#include "Platform/DBusMenuProperties.h"

namespace {

TEST(DBusMenuPropertiesTest, LabelsUseTheProtocolsAccessKeyMarks) {
    const std::vector<std::pair<QString, QString>> cases{
        {"Options", "Options"},          {"&Options", "_Options"},
        {"Save && Quit", "Save & Quit"}, {"my_plugin 1.0", "my__plugin 1.0"},
        {"trailing&", "trailing"},       {"", ""},
    };
    for (const auto& [text, label] : cases) EXPECT_EQ(dbusMenuLabel(text), label) << text.toStdString();
}

TEST(DBusMenuPropertiesTest, ShortcutsNameModifiersAndXKeys) {
    const std::vector<std::pair<QKeySequence, dbusmenu::Shortcut>> cases{
        {QKeySequence(Qt::CTRL | Qt::Key_Q), {{"Control", "Q"}}},
        {QKeySequence(Qt::CTRL | Qt::Key_Comma), {{"Control", "comma"}}},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J), {{"Control", "Alt", "J"}}},
        {QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_V), {{"Shift", "Super", "V"}}},
        {QKeySequence(Qt::ALT | Qt::Key_Space), {{"Alt", "space"}}},
        {QKeySequence(QKeyCombination(Qt::CTRL | Qt::Key_K), QKeyCombination(Qt::Key_F1)), {{"Control", "K"}, {"F1"}}},
        {QKeySequence(Qt::Key_Control), {}},
        {QKeySequence(), {}},
    };
    for (const auto& [keys, shortcut] : cases) {
        EXPECT_EQ(dbusMenuShortcut(keys), shortcut) << keys.toString().toStdString();
    }
}

TEST(DBusMenuPropertiesTest, PropertiesLeaveOutTheDefaults) {
    MenuEntry plain{.text = "Refresh"};
    EXPECT_EQ(dbusMenuProperties(plain), QVariantMap({{"label", "Refresh"}}));

    EXPECT_EQ(dbusMenuProperties(MenuEntry{.separator = true}), QVariantMap({{"type", "separator"}}));

    MenuEntry marked{
        .text = "Fav", .enabled = false, .visible = false, .toggle = MenuEntry::Toggle::radio, .checked = true};
    EXPECT_EQ(
        dbusMenuProperties(marked),
        QVariantMap(
            {{"label", "Fav"}, {"enabled", false}, {"visible", false}, {"toggle-type", "radio"}, {"toggle-state", 1}}));

    MenuEntry parent{.text = "Plugin", .hasSubmenu = true};
    EXPECT_EQ(dbusMenuProperties(parent).value("children-display"), "submenu") << "even with no entries below";
}

// Text after a tab is the key column: keys it names become the shortcut, other text stays readable.
TEST(DBusMenuPropertiesTest, KeyColumnTextBecomesTheShortcutWhenItNamesKeys) {
    const QVariantMap named = dbusMenuProperties(MenuEntry{.text = "Show Tavo\tAlt+Space"});
    EXPECT_EQ(named.value("label"), "Show Tavo");
    EXPECT_EQ(named.value("shortcut").value<dbusmenu::Shortcut>(), dbusmenu::Shortcut({{"Alt", "space"}}));

    const QVariantMap doubleTap = dbusMenuProperties(MenuEntry{.text = "Show Tavo\tCtrl, Ctrl"});
    EXPECT_EQ(doubleTap.value("label"), "Show Tavo\tCtrl, Ctrl");
    EXPECT_FALSE(doubleTap.contains("shortcut"));

    const QVariantMap own =
        dbusMenuProperties(MenuEntry{.text = "Quit\tAlt+F4", .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Q)});
    EXPECT_EQ(own.value("label"), "Quit");
    EXPECT_EQ(own.value("shortcut").value<dbusmenu::Shortcut>(), dbusmenu::Shortcut({{"Control", "Q"}}))
        << "the entry's own shortcut comes first";
}

}  // namespace
