/*
 * Checks that all the ways of opening the preferences lead to one window, which then switches to
 * the tab asked for. Requests go through VxApp to the AppShell installed by the fixture, or start
 * as key presses that AppKeyCommands picks up in an unrelated window. The results are read from
 * the window, its title and the current pane.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "App/AppKeyCommands.h"
#include "App/AppShell.h"
#include "Preferences/PreferPanes.h"
#include "Preferences/PreferWindowController.h"
#include "Preferences/PreferencesTestSupport.h"
#include "Preferences/VxPluginsViewController.h"
#include "Service/VxApp.h"

namespace {

class AppShellPreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override { VxApp::shared().installShell(&shell); }
    // VxApp is shared and the shell belongs to the fixture, so the pointer is withdrawn before the
    // shell is destroyed.
    void TearDown() override { VxApp::shared().installShell(nullptr); }

    PreferWindowController& preferences() { return shell.preferWinController(); }

    AppShell shell;
};

void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
    // The event is sent to the native window handle, which exists only once the window has been
    // shown.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

}  // namespace

TEST_F(AppShellPreferencesTest, EveryOpenerShowsTheOneWindowOnItsTab) {
    VxApp::shared().showPreference();
    QWidget* window = preferences().window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "General");
    VxPreferViewController* general = preferences().pane();

    VxApp::shared().showPreference();
    EXPECT_EQ(preferences().pane(), general) << "asked again, the shown pane stays";

    // Neighbouring rows ask for different tabs, so each call has to switch. The last row names a
    // plugin that is not installed and must still land on Plugins. It has to stay a Plugins row,
    // because the pane check after the loop looks at what it leaves behind.
    const struct {
        std::function<void()> open;
        PreferTab tab;
        const char* title;
    } openers[] = {
        {[] { VxApp::shared().about(); }, PreferTab::about, "About"},
        {[] { VxApp::shared().showPreferences(PreferTab::plugins); }, PreferTab::plugins, "Plugins"},
        {[] { VxApp::shared().showPreference(); }, PreferTab::general, "General"},
        {[] { VxApp::shared().showPluginSettings("com.example.missing"); }, PreferTab::plugins, "Plugins"},
    };
    for (const auto& opener : openers) {
        // Hidden first, so that the visibility checked below is the work of this opener and not
        // left over from the one before.
        window->hide();
        opener.open();
        EXPECT_EQ(preferences().window(), window);
        EXPECT_TRUE(window->isVisible()) << opener.title;
        EXPECT_EQ(preferences().currentTab(), rawValue(opener.tab)) << opener.title;
        EXPECT_EQ(window->windowTitle(), opener.title);
    }
    EXPECT_NE(qobject_cast<VxPluginsViewController*>(preferences().pane()), nullptr);
}

TEST_F(AppShellPreferencesTest, CtrlCommaOpensThePreferencesAndF1TheHelpPage) {
    // Nothing calls this object; its existence is enough for the key presses below to be handled.
    AppKeyCommands keys;
    // This has to exist before F1 is pressed, since the test reads the opened address from it.
    preferencestest::OpenedUrls opened;
    QWidget someWindow;
    someWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&someWindow));

    press(&someWindow, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(preferences().window()->isVisible());
    EXPECT_EQ(preferences().window()->windowTitle(), "General");

    press(&someWindow, Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("https://tavo.app/link/bbs")});
    // The key is the same and only the modifier differs, so the count staying at 1 shows that
    // modifiers are compared too.
    press(&someWindow, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(opened.urls.size(), 1) << "other keys pass";
}
