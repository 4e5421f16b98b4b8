#include <gtest/gtest.h>

#include "DataModel/WPlugin.h"
#include "MenuBar/MainMenuItems.h"
#include "MenuBar/PluginContextMenu.h"
#include "Service/VxApp.h"
#include "support/PluginRow.h"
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

TEST(MainMenuItems, HelpSubmenuSitsAboveAboutAndReachesTheMails) {
    struct MailShell : VxAppShell {
        QStringList asked;
        void sendSuggestions() override { asked << "suggestions"; }
        void bugReport() override { asked << "problem"; }
    } shell;
    VxApp::shared().installShell(&shell);
    QMenu menu;
    const QList<QAction*> items = mainMenuItems(&menu);
    const auto help = std::ranges::find_if(items, [](const QAction* item) { return item->text() == "Help"; });
    ASSERT_NE(help, items.end());
    EXPECT_EQ((*std::next(help))->text(), qtTrId("Menu-About"));
    ASSERT_NE((*help)->menu(), nullptr);
    QStringList titles;
    for (QAction* item : (*help)->menu()->actions()) {
        titles << item->text();
        item->trigger();
    }
    EXPECT_EQ(titles, QStringList({"Send Suggestions…", "Report a Problem…"}));
    EXPECT_EQ(shell.asked, QStringList({"suggestions", "problem"}));
    VxApp::shared().installShell(nullptr);
}

TEST(PluginContextMenu, HeaderCutsNamesFromTwentySixCharacters) {
    const QString twentyFive(25, QLatin1Char('n'));
    EXPECT_EQ(pluginMenuHeaderTitle(twentyFive, "1.0"), twentyFive + " 1.0");
    EXPECT_EQ(pluginMenuHeaderTitle(twentyFive + "x", "1.0"), twentyFive + QChar(0x2026) + " 1.0");
}

TEST(PluginContextMenu, EntriesComeInTheirFixedOrder) {
    TempDatabase database;
    PluginRow("menu.plugin").name("Menu Plugin").version("3").createdBy("Someone").store();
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
