#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include "App/AppKeyCommands.h"
#include "MenuBar/MainMenuItems.h"
#include "Service/VxApp.h"
#include "support/SentEvents.h"

namespace {

// What the application's commands asked of its windows.
struct RecordingShell : VxAppShell {
    QStringList asked;
    void showPreferences(PreferTab tab) override { asked << "preferences " + caseName(tab); }
    void showDebugConsole(const QString& pluginID) override { asked << "console " + pluginID; }
};

// Every entry with keys in the menu and its submenus.
QList<QAction*> keyedEntries(const QList<QAction*>& items) {
    QList<QAction*> keyed;
    for (QAction* item : items) {
        if (item->menu() != nullptr) keyed += keyedEntries(item->menu()->actions());
        if (!item->shortcut().isEmpty()) keyed << item;
    }
    return keyed;
}

void press(QWidget* window, const QKeySequence& keys) {
    QKeyEvent event(QEvent::KeyPress, keys[0].key(), keys[0].keyboardModifiers());
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

TEST(AppKeyCommands, EveryKeyTheApplicationMenuShowsDoesInAnyWindowWhatItsEntryDoes) {
    RecordingShell shell;
    VxApp::shared().installShell(&shell);
    AppKeyCommands keys;
    QWidget someWindow;
    someWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&someWindow));
    // The windows asked for, and the quit event (quitting itself needs a running event loop).
    const auto effectOf = [&](const std::function<void()>& act) {
        shell.asked.clear();
        const qsizetype quits = sentEventCount("quitApp");
        act();
        return shell.asked + QStringList(QString::number(sentEventCount("quitApp") - quits) + " quit");
    };

    QMenu menu;
    QStringList shown;
    for (QAction* entry : keyedEntries(mainMenuItems(MenuServices::live(), &menu))) {
        const QString name = entry->shortcut().toString();
        shown << name;
        const QStringList chosen = effectOf([entry] { entry->trigger(); });
        EXPECT_NE(chosen, QStringList("0 quit")) << name.toStdString() << ": the entry does nothing seen here";
        EXPECT_EQ(effectOf([&] { press(&someWindow, entry->shortcut()); }), chosen) << name.toStdString();
    }
    EXPECT_EQ(shown, QStringList({"Ctrl+,", "Ctrl+Alt+J", "Ctrl+Q"}));
    VxApp::shared().installShell(nullptr);
}

}  // namespace
