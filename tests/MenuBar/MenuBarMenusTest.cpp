#include <gtest/gtest.h>

#include "DataModel/WPlugin.h"
#include "MenuBar/MainMenuItems.h"
#include "MenuBar/PluginContextMenu.h"
#include "support/TempDatabase.h"

namespace {

TEST(MainMenuItems, ToggleEntryNamesTheCurrentHotKey) {
    const std::pair<std::optional<TavoAppHotKey>, QString> cases[] = {
        {TavoAppHotKey::optionSpace, "Alt+Space"}, {TavoAppHotKey::controlSpace, "Ctrl+Space"},
        {TavoAppHotKey::doubleOption, "Alt, Alt"}, {TavoAppHotKey::doubleControl, "Ctrl, Ctrl"},
        {TavoAppHotKey::disabled, ""},              {std::nullopt, ""},
    };
    for (const auto& [choice, label] : cases) EXPECT_EQ(toggleKeyLabel(choice), label);
}

TEST(MainMenuItems, PasteHistoryKeysAsTheDesktopSeesThem) {
    const std::pair<std::optional<PasteHistoryHotKey>, QKeySequence> cases[] = {
        {PasteHistoryHotKey::commandShiftV, QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_V)},
        {PasteHistoryHotKey::optionV, QKeySequence(Qt::ALT | Qt::Key_V)},
        {PasteHistoryHotKey::commandOptionC, QKeySequence(Qt::META | Qt::ALT | Qt::Key_C)},
        {PasteHistoryHotKey::disabled, QKeySequence()},
        {std::nullopt, QKeySequence()},
    };
    for (const auto& [choice, keys] : cases) EXPECT_EQ(pasteHistoryKeys(choice), keys);
}

TEST(MainMenuItems, ToggleEntryNamesNoKeyWhileItIsNotHeld) {
    // Without a desktop the application holds no key: the entry is the bare title.
    QObject parent;
    EXPECT_EQ(toggleMenuItem(&parent, [] {})->text(), qtTrId("Menu-ToggleTavo"));
}

TEST(PluginContextMenu, HeaderCutsNamesFromTwentySixCharacters) {
    const QString twentyFive(25, QLatin1Char('n'));
    EXPECT_EQ(pluginMenuHeaderTitle(twentyFive, "1.0"), twentyFive + " 1.0");
    EXPECT_EQ(pluginMenuHeaderTitle(twentyFive + "x", "1.0"), twentyFive + QChar(0x2026) + " 1.0");
}

TEST(PluginContextMenu, EntriesComeInTheirFixedOrder) {
    TempDatabase database;
    WPlugin row;
    row.identifier = "menu.plugin";
    row.name = "Menu Plugin";
    row.version = "3";
    row.createdBy = "Someone";
    ASSERT_TRUE(WPlugin::insert(row));
    QMenu menu;

    const QList<QAction*> items = generalPluginContextMenuItems(
        "menu.plugin", {OptionalMenuItem::refresh, OptionalMenuItem::settings}, &menu);

    QStringList titles;
    for (const QAction* item : items) titles << (item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(titles, QStringList({"Menu Plugin 3", "-", "Options", "Refresh", "-", "Show in File Manager"}));
    ASSERT_NE(items.first()->menu(), nullptr);
    QStringList submenu;
    for (const QAction* item : items.first()->menu()->actions()) submenu << item->text();
    EXPECT_EQ(submenu, QStringList({"Website", "by Someone"}));
}

TEST(PluginContextMenu, AuthorLineTreatsAnEmptyAuthorAsNone) {
    const std::pair<std::optional<QString>, QString> cases[] = {
        {"Someone", "by Someone"}, {"", "No author info"}, {"  ", "No author info"}, {std::nullopt, "No author info"}};
    for (const auto& [createdBy, line] : cases) {
        TempDatabase database;
        WPlugin row;
        row.identifier = "menu.plugin";
        row.name = "Menu Plugin";
        row.version = "3";
        row.createdBy = createdBy;
        ASSERT_TRUE(WPlugin::insert(row));
        QMenu menu;
        const QList<QAction*> items = generalPluginContextMenuItems("menu.plugin", {}, &menu);
        ASSERT_NE(items.first()->menu(), nullptr);
        EXPECT_EQ(items.first()->menu()->actions().last()->text(), line);
    }
}

}  // namespace
