/*
 * Follows the debug console that AppShell opens, from the first request through reuse and closing
 * to a fresh one. The shell holds at most one console, and both its menu items and its keyboard
 * commands depend on that console being open. The fixture puts a plugin into the shared
 * PluginService for the console to refer to.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "App/AppShell.h"
#include "Console/MiniConsoleWindowController.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"

namespace {

class AppShellConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WPlugin clock;
        clock.identifier = "clock";
        clock.enabled = true;
        PluginService::shared().plugins.accept({clock});
    }
    // PluginService is shared by the whole process, so the list is emptied again for the tests
    // that follow.
    void TearDown() override { PluginService::shared().plugins.accept({}); }

    AppShell shell;
};

TEST_F(AppShellConsoleTest, KeepsOneConsoleWhileItsWindowIsOpenAndOffersItsDebugItemsMeanwhile) {
    QObject menu;
    EXPECT_TRUE(shell.debugConsoleMenuItems(&menu).isEmpty()) << "no console, no items";

    shell.showDebugConsole("clock");
    MiniConsoleWindowController* console = shell.debugConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->window()->isVisible());
    EXPECT_EQ(console->viewModel().filterLogID.value(), "clock");

    shell.showDebugConsole(QString());
    EXPECT_EQ(shell.debugConsole(), console) << "a second opening shows the same console";
    EXPECT_EQ(console->viewModel().filterLogID.value(), "clock") << "opened without a plugin, the filter stays";
    const QList<QAction*> items = shell.debugConsoleMenuItems(&menu);
    ASSERT_EQ(items.size(), 3) << "one set of items however often the console was opened";
    EXPECT_EQ(items[0]->text(), "Reload");

    console->close();
    // The shell lets go of the console as soon as it closes, before any event is processed, and
    // its menu items disappear with it.
    EXPECT_EQ(shell.debugConsole(), nullptr);
    EXPECT_TRUE(shell.debugConsoleMenuItems(&menu).isEmpty());
    // This is set up before the event loop runs again; the console is expected to be deleted
    // during the wait, which turns the pointer null.
    QPointer<MiniConsoleWindowController> closed(console);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed == nullptr; }, 2000)) << "the closed console goes";

    shell.showDebugConsole("clock");
    EXPECT_NE(shell.debugConsole(), nullptr) << "the next opening makes a fresh console";
}

TEST_F(AppShellConsoleTest, TheOpenConsolesDebugKeysRunItsCommandsFromAnywhere) {
    const QKeySequence clear(Qt::CTRL | Qt::Key_K);
    EXPECT_FALSE(shell.runDebugConsoleKeys(clear)) << "no console, no command";

    shell.showDebugConsole("clock");
    PluginConsoleData& store = shell.debugConsole()->viewModel().store();
    // One entry is stored first so that the count of zero at the end proves that Clear really ran.
    store.add({"clock", "tick\n"});
    QObject menu;
    for (QAction* item : shell.debugConsoleMenuItems(&menu)) {
        // A separator has no keys to run. The other items must all be accepted through their own
        // shortcuts.
        if (item->isSeparator()) continue;
        EXPECT_TRUE(shell.runDebugConsoleKeys(item->shortcut())) << item->text().toStdString();
    }
    EXPECT_EQ(store.count(), 0) << "Clear's keys emptied the console";
    // No item uses Ctrl+L, so it is declined even though a console is open.
    EXPECT_FALSE(shell.runDebugConsoleKeys(QKeySequence(Qt::CTRL | Qt::Key_L)));
}

}  // namespace
