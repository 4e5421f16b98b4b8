/*
 * Checks that keys pressed in an ordinary window reach the application's commands through
 * AppKeyCommands. The first test triggers each keyed menu entry, then presses its keys, and
 * compares what the two did to a recording shell and to the quit event count. The second gives
 * AppKeyCommands a handler for keys of passing entries and checks which presses reach it,
 * depending on the focused widget.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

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
        // Entries of a submenu are added ahead of the entry that holds it; otherwise the menu's
        // own order is kept, which the expected list of keys relies on.
        if (item->menu() != nullptr) keyed += keyedEntries(item->menu()->actions());
        if (!item->shortcut().isEmpty()) keyed << item;
    }
    return keyed;
}

void press(QWidget* window, const QKeySequence& keys) {
    // Only the first chord of the sequence is sent. The event goes to the QWindow, so it takes the
    // route of real input down to the focused widget. windowHandle() is null until the native
    // window exists, so show the window first.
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
        // Two actions that do nothing would compare equal below, so an entry without a visible
        // effect is caught here first.
        EXPECT_NE(chosen, QStringList("0 quit")) << name.toStdString() << ": the entry does nothing seen here";
        EXPECT_EQ(effectOf([&] { press(&someWindow, entry->shortcut()); }), chosen) << name.toStdString();
    }
    // The exact list also proves that the loop ran: with no keyed entries found, its checks would
    // all have been skipped.
    EXPECT_EQ(shown, QStringList({"Ctrl+,", "Ctrl+Alt+J", "Ctrl+Q"}));
    // The shell is a local object while VxApp is shared, so the pointer must be taken back before
    // the test returns.
    VxApp::shared().installShell(nullptr);
}

TEST(AppKeyCommands, PassingEntriesKeysWorkInAnyWindowUnlessTheFocusedFieldTakesThem) {
    QStringList passed;
    AppKeyCommands keys([&](const QKeySequence& pressed) {
        passed << pressed.toString();
        return true;
    });
    QWidget window;
    auto* field = new QLineEdit("some text");
    auto* button = new QPushButton("OK");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(button);
    window.show();
    // Keyboard focus is only given to a widget in an active window, so being exposed is not enough
    // for the hasFocus() wait below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Select All is a line edit's own key in every desktop's key scheme.
    const QKeySequence selectAll = QKeySequence::keyBindings(QKeySequence::SelectAll).value(0);
    const QKeySequence reload(Qt::CTRL | Qt::Key_R);
    struct Case {
        QWidget* focused;
        QKeySequence keys;
        QStringList passed;
    };
    // Focus decides as well as the key: the line edit keeps Select All for itself, the button lets
    // the same keys through, and Ctrl+R passes even from the line edit.
    const Case cases[] = {
        {field, selectAll, {}},
        {field, reload, {reload.toString()}},
        {button, selectAll, {selectAll.toString()}},
        {field, QKeySequence(Qt::Key_A), {}},  // typing never reaches passing entries
    };
    for (const Case& test : cases) {
        test.focused->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return test.focused->hasFocus(); }));
        passed.clear();
        press(&window, test.keys);
        EXPECT_EQ(passed, test.passed) << test.focused->metaObject()->className() << " "
                                       << test.keys.toString().toStdString();
    }
}

}  // namespace
