/*
 * Builds the main menu and a plugin's context menu against the live services, then checks the
 * resulting QActions for text, order, shortcuts and effect. The builders return a flat list of
 * actions, and entries such as Debug, Help, Category or the plugin header carry a submenu of their
 * own. Plugin tests open a TempDatabase first and store their rows in it before a menu is built.
 * The plugin service and the application object are shared by the whole process, so a test that
 * changes the update list, the shell or the URL opener puts it back at its end.
 */
#include <gtest/gtest.h>

#include "DataModel/WPlugin.h"
#include "MenuBar/MainMenuItems.h"
#include "MenuBar/PluginContextMenu.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "support/PluginRow.h"
#include "support/SentEvents.h"
#include "support/TempDatabase.h"

namespace {

// Separators turn into "-", so comparing one string list checks the texts, their order and where
// the separators fall.
QStringList titlesOf(const QList<QAction*>& items) {
    QStringList titles;
    for (const QAction* item : items) titles << (item->isSeparator() ? "-" : item->text());
    return titles;
}

// A double press is written as the key's name twice with a comma, and both a disabled key and no
// stored choice give an empty label.
TEST(MainMenuItems, ToggleEntryNamesTheCurrentHotKey) {
    const std::pair<std::optional<TavoAppHotKey>, QString> cases[] = {
        {TavoAppHotKey::optionSpace, "Alt+Space"},
        {TavoAppHotKey::controlSpace, "Ctrl+Space"},
        {TavoAppHotKey::doubleOption, "Alt, Alt"},
        {TavoAppHotKey::doubleControl, "Ctrl, Ctrl"},
        {TavoAppHotKey::disabled, ""},
        {std::nullopt, ""},
    };
    for (const auto& [choice, label] : cases) EXPECT_EQ(toggleKeyLabel(choice), label);
}

// The command key in a choice's name becomes Qt::META, not Qt::CTRL, and option becomes Qt::ALT.
// Disabled and unset choices both give an empty QKeySequence.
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

TEST(MainMenuItems, DebugSubmenuSitsBeforeAbout) {
    QMenu menu;
    const QList<QAction*> items = mainMenuItems(MenuServices::live(), &menu);
    // Finds the first entry that has a submenu, so a submenu added ahead of Debug makes the text
    // check below fail.
    const auto debug = std::find_if(items.begin(), items.end(), [](const QAction* item) { return item->menu(); });
    ASSERT_NE(debug, items.end());
    EXPECT_EQ((*debug)->text(), "Debug");
    EXPECT_TRUE((*(debug + 1))->isSeparator()) << "the Help submenu and About follow after a separator";
    const QList<QAction*> entries = (*debug)->menu()->actions();
    EXPECT_EQ(titlesOf(entries), QStringList({"Show Console", "-", "Show Logs Folder", "Show Plugin Folder"}));
    EXPECT_EQ(entries.first()->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
}

TEST(MainMenuItems, PluginUpdateEntryFollowsReloadAndCountsTheKnownUpdates) {
    EXPECT_EQ(pluginUpdatesMenuTitle(0), qtTrId("Menu-CheckPluginUpdateAll"));
    EXPECT_EQ(pluginUpdatesMenuTitle(3), QStringLiteral("\u2764\uFE0FUpdate 3 Plugins"));
    // The update list is set before the menu is built, once empty and once with two plugins, since
    // the entry's title comes from the list's size.
    for (const QStringList& known : {QStringList{}, QStringList{"a", "b"}}) {
        PluginService::shared().pluginUpdateList.accept(known);
        QMenu menu;
        const QStringList titles = titlesOf(mainMenuItems(MenuServices::live(), &menu));
        const qsizetype reload = titles.indexOf(qtTrId("Menu-ReloadAll"));
        // indexOf gives -1 for a missing title, and mid(0, 2) would then compare the first two
        // entries of the menu instead.
        ASSERT_GE(reload, 0);
        // With "a" and "b" known, the two entries after Reload must be the title for 2 and a
        // separator.
        EXPECT_EQ(titles.mid(reload + 1, 2), QStringList({pluginUpdatesMenuTitle(known.size()), "-"}));
    }
    PluginService::shared().pluginUpdateList.accept({});
}

TEST(MainMenuItems, ToggleEntryNamesNoKeyWhileItIsNotHeld) {
    // Without a desktop the application holds no key: the entry is the bare title.
    QObject parent;
    EXPECT_EQ(toggleMenuItem(MenuServices::live(), &parent, [] {})->text(), qtTrId("Menu-ToggleTavo"));
}

TEST(MainMenuItems, HelpSubmenuSitsAboveAboutAndReachesTheMails) {
    // Records which mail was asked for instead of sending it.
    struct MailShell : VxAppShell {
        QStringList asked;
        void sendSuggestions() override { asked << "suggestions"; }
        void bugReport() override { asked << "problem"; }
    } shell;
    VxApp::shared().installShell(&shell);
    QMenu menu;
    const QList<QAction*> items = mainMenuItems(MenuServices::live(), &menu);
    const auto help = std::ranges::find_if(items, [](const QAction* item) { return item->text() == "Help"; });
    ASSERT_NE(help, items.end());
    // Help and About are direct neighbours, with no separator between them.
    EXPECT_EQ((*std::next(help))->text(), qtTrId("Menu-About"));
    ASSERT_NE((*help)->menu(), nullptr);
    QStringList titles;
    for (QAction* item : (*help)->menu()->actions()) {
        titles << item->text();
        // Triggering while the titles are collected makes the order in shell.asked follow the
        // order of the entries.
        item->trigger();
    }
    EXPECT_EQ(titles, QStringList({"Send Suggestions…", "Report a Problem…"}));
    EXPECT_EQ(shell.asked, QStringList({"suggestions", "problem"}));
    // The shell is a local of this test, so the shared application must let go of it before it is
    // destroyed.
    VxApp::shared().installShell(nullptr);
}

TEST(PluginContextMenu, HeaderCutsNamesFromTwentySixCharacters) {
    const QString twentyFive(25, QLatin1Char('n'));
    // An emoji is one character of two UTF-16 units; the cut never splits one.
    const QString emoji = QStringLiteral("\U0001F42C");
    // The limit counts characters, not UTF-16 units: 25 emoji are 50 units and stay whole, while a
    // cut at 25 units would split the thirteenth. "Weather " takes 8 characters, so of its 20
    // emoji 17 remain (8 + 17 = 25) before the ellipsis. The version is added after the cut and
    // does not count towards the limit.
    const struct {
        QString name;
        QString shown;
    } names[] = {
        {twentyFive, twentyFive},
        {twentyFive + "x", twentyFive + QChar(0x2026)},
        {emoji.repeated(25), emoji.repeated(25)},
        {emoji.repeated(26), emoji.repeated(25) + QChar(0x2026)},
        {"Weather " + emoji.repeated(20), "Weather " + emoji.repeated(17) + QChar(0x2026)},
    };
    for (const auto& name : names) EXPECT_EQ(pluginMenuHeaderTitle(name.name, "1.0"), name.shown + " 1.0");
}

TEST(PluginContextMenu, EntriesComeInTheirFixedOrder) {
    using enum OptionalMenuItem;
    TempDatabase database;
    PluginRow("menu.plugin").name("Menu Plugin").version("3").createdBy("Someone").store();
    const QStringList header{"Menu Plugin 3", "-"};
    // Present whatever the options are. Delete goes between these two, which is why the last case
    // spells out its whole list.
    const QStringList always{"Show in File Manager", "Check for Update"};
    // The options are given in a different order from the entries to show that the menu fixes the
    // order itself: disable before settings still puts Options first. The separator closes the
    // Options and Refresh group, so category alone brings none.
    const std::pair<OptionalMenuItems, QStringList> cases[] = {
        {{}, always},
        {{disable, settings}, QStringList{"Options", "-", "Disable"} + always},
        {{refresh, settings}, QStringList{"Options", "Refresh", "-"} + always},
        {{category}, QStringList{"Category"} + always},
        {{settings, refresh, removeFromMenubar, disable},
         QStringList{"Options", "Refresh", "-", "Hide This Icon", "Disable"} + always},
        {{remove}, QStringList{"Show in File Manager", "Delete", "Check for Update"}},
    };
    for (const auto& [optional, titles] : cases) {
        QMenu menu;
        EXPECT_EQ(titlesOf(generalPluginContextMenuItems(MenuServices::live(), "menu.plugin", optional, &menu)),
                  header + titles);
        // An unknown plugin: no header, the same entries acting on the identifier.
        EXPECT_EQ(titlesOf(generalPluginContextMenuItems(MenuServices::live(), "not.installed", optional, &menu)),
                  titles);
    }

    QMenu menu;
    // The header is the first entry and holds the submenu with the plugin's details, ending in the
    // author line.
    const QList<QAction*> items = generalPluginContextMenuItems(MenuServices::live(), "menu.plugin", {}, &menu);
    ASSERT_NE(items.first()->menu(), nullptr);
    EXPECT_EQ(titlesOf(items.first()->menu()->actions()),
              QStringList({"Debug", "Export…", "-", "Website", "by Someone"}));
}

// The mark goes to the plugin's own category, then to its default category, and to Favorites when
// it has neither. The row "quick" has both, and its own category wins over "news".
TEST(PluginContextMenu, CategoryMarkAndUpdateTitleFollowThePlugin) {
    TempDatabase database;
    PluginRow("none").store();
    PluginRow("quick").category("quick").defaultCategory("news").store();
    PluginRow("news.default").defaultCategory("news").store();
    const std::pair<QString, QStringList> cases[] = {
        {"none", {"Favorites \u2713", "News", "Quick"}},
        {"quick", {"Favorites", "News", "Quick \u2713"}},
        {"news.default", {"Favorites", "News \u2713", "Quick"}},
        {"not.installed", {}},
    };
    for (const auto& [identifier, marks] : cases) {
        QMenu menu;
        const QList<QAction*> items =
            generalPluginContextMenuItems(MenuServices::live(), identifier, {OptionalMenuItem::category}, &menu);
        const QAction* category = *std::find_if(
            items.begin(), items.end(), [](const QAction* item) { return item->text() == qtTrId("Menu-Category"); });
        // A plugin that is not installed still gets the Category entry, but with an empty submenu.
        ASSERT_NE(category->menu(), nullptr);
        EXPECT_EQ(titlesOf(category->menu()->actions()), marks) << identifier.toStdString();
    }

    // The title is chosen when the menu is built, so the menu is built again after the list is
    // emptied. The update entry is the last one in both.
    PluginService::shared().pluginUpdateList.accept({"quick"});
    QMenu menu;
    EXPECT_EQ(generalPluginContextMenuItems(MenuServices::live(), "quick", {}, &menu).last()->text(),
              "\u2764\uFE0FUpdate Available");
    PluginService::shared().pluginUpdateList.accept({});
    EXPECT_EQ(generalPluginContextMenuItems(MenuServices::live(), "quick", {}, &menu).last()->text(),
              "Check for Update");
}

TEST(PluginContextMenu, ActionsActAndNameTheirMenu) {
    TempDatabase database;
    // 2 | 4 stores 6; hiding the icon must clear the menu-bar bit 2 and leave 4.
    PluginRow("acting").folder("/plugins/acting").selectedOn(2 | 4).store();
    QList<QUrl> opened;
    // Kept for the end of the test, because the replacement writes into the local list opened.
    const auto desktopOpen = VxApp::shared().openURL;
    VxApp::shared().openURL = [&opened](const QUrl& url) {
        opened.append(url);
        return true;
    };
    // Builds the menu and triggers the entry with this title, at the top level or one submenu
    // down; "Quick", for example, is found inside Category.
    const auto choose = [](QMenu& menu, const OptionalMenuItems& optional, const QString& title) {
        for (QAction* item : generalPluginContextMenuItems(MenuServices::live(), "acting", optional, &menu)) {
            if (item->menu() != nullptr) {
                for (QAction* inner : item->menu()->actions())
                    if (inner->text() == title) inner->trigger();
            }
            if (item->text() == title) item->trigger();
        }
    };

    QMenu named;
    // The object name of the menu passed in is what the events report as "from"; a menu without a
    // name is reported as "Unknown".
    named.setObjectName("menubarItem");
    choose(named, {}, "Show in File Manager");
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile("/plugins/acting")});
    EXPECT_EQ(lastEventProperties("menuOpenInFinder")["from"].toString(), "menubarItem");

    QMenu unnamed;
    choose(unnamed, {OptionalMenuItem::category}, "Quick");
    // Read from the service again after the action, so this checks the plugin's state there and
    // not only the event.
    EXPECT_EQ(PluginService::shared().plugin("acting")->category, "quick");
    EXPECT_EQ(lastEventProperties("menuSetCategory")["from"].toString(), "Unknown");

    choose(named, {OptionalMenuItem::removeFromMenubar}, "Hide This Icon");
    EXPECT_EQ(PluginService::shared().plugin("acting")->selectedOn, 4) << "only the menu-bar bit goes";
    EXPECT_EQ(lastEventProperties("menuHideThisIcon")["from"].toString(), "menubarItem");
    VxApp::shared().openURL = desktopOpen;
}

// An author made only of spaces counts as none, just like an empty or a missing one.
TEST(PluginContextMenu, AuthorLineTreatsAnEmptyAuthorAsNone) {
    const std::pair<std::optional<QString>, QString> cases[] = {
        {"Someone", "by Someone"}, {"", "No author info"}, {"  ", "No author info"}, {std::nullopt, "No author info"}};
    for (const auto& [createdBy, line] : cases) {
        // A database for each case, as all four insert a row with the same identifier.
        TempDatabase database;
        WPlugin row;
        row.identifier = "menu.plugin";
        row.name = "Menu Plugin";
        row.version = "3";
        row.createdBy = createdBy;
        ASSERT_TRUE(WPlugin::insert(row));
        QMenu menu;
        const QList<QAction*> items = generalPluginContextMenuItems(MenuServices::live(), "menu.plugin", {}, &menu);
        ASSERT_NE(items.first()->menu(), nullptr);
        EXPECT_EQ(items.first()->menu()->actions().last()->text(), line);
    }
}

}  // namespace
