/*
 * Builds a QMenu, turns it into plain entries with entriesOfMenu and checks both sides of the
 * result: what each entry says, and how long the menu behind it lives. The entries' activate
 * functions hold the menu, so it is deleted only after the last of them is gone. That deletion is
 * deferred, so the second test delivers deferred deletes by hand before it looks at the menu.
 */
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include "UI/QMenuEntries.h"

namespace {

TEST(QMenuEntriesTest, EntriesMirrorTheMenu) {
    auto* menu = new QMenu();
    QAction* options = menu->addAction("&Options");
    options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    menu->addSeparator();
    menu->addAction("Website")->setEnabled(false);
    auto* group = new QActionGroup(menu);
    for (const char* title : {"Fav", "News"}) {
        QAction* choice = menu->addAction(title);
        choice->setCheckable(true);
        group->addAction(choice);
    }
    // The group is exclusive, so checking News leaves Fav unchecked: entries 3 and 4 show both
    // states of a radio choice.
    group->actions().last()->setChecked(true);
    QAction* alone = menu->addAction("Alone");
    alone->setCheckable(true);
    QMenu* submenu = menu->addMenu("Plugin");
    submenu->addAction("Debug");

    const MenuEntries entries = entriesOfMenu(menu);

    // Options, the separator, Website, Fav, News, Alone and Plugin make seven; Debug counts in its
    // submenu only. A shorter list must stop the test, as the indexes below would run past its
    // end.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].text, "&Options");
    EXPECT_EQ(entries[0].shortcut, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_TRUE(entries[1].separator);
    EXPECT_FALSE(entries[1].activate) << "a separator does nothing";
    EXPECT_FALSE(entries[2].enabled);
    EXPECT_EQ(entries[3].toggle, MenuEntry::Toggle::radio);
    EXPECT_FALSE(entries[3].checked);
    EXPECT_TRUE(entries[4].checked);
    EXPECT_EQ(entries[5].toggle, MenuEntry::Toggle::checkmark);
    EXPECT_TRUE(entries[6].hasSubmenu);
    ASSERT_EQ(entries[6].submenu.size(), 1u);
    EXPECT_EQ(entries[6].submenu[0].text, "Debug");
}

TEST(QMenuEntriesTest, ChoosingAnEntryTriggersItsActionWhileTheMenuIsKept) {
    auto* menu = new QMenu();
    menu->setObjectName("menubarItem");
    QPointer<QMenu> watched(menu);
    QAction* refresh = menu->addAction("Refresh");
    QString chosenIn;
    QObject::connect(refresh, &QAction::triggered, [&] { chosenIn = watched ? watched->objectName() : "gone"; });

    std::function<void()> choose;
    {
        MenuEntries entries = entriesOfMenu(menu);
        // Once this block ends the list is gone, and this copy is the only thing left that can
        // keep the menu.
        choose = entries[0].activate;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(watched) << "an entry's action keeps the menu";
    choose();
    EXPECT_EQ(chosenIn, "menubarItem") << "the action sees the menu it was chosen in";

    choose = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watched) << "the menu goes with the last entry";
}

}  // namespace
