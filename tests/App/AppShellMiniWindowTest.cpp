/*
 * Checks the two ways of toggling the mini window through VxApp, which passes the request on to
 * the installed AppShell. The plain toggle depends on visibility alone, while the paste history
 * toggle also looks at the current tab.
 */
#include <gtest/gtest.h>

#include "App/AppShell.h"
#include "Mini/MiniMainViewController.h"
#include "Mini/MiniWindowController.h"
#include "Service/VxApp.h"

namespace {

class AppShellMiniWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { VxApp::shared().installShell(&shell); }
    // TearDown runs before the fixture's members are destroyed, so VxApp drops its pointer while
    // the shell still exists.
    void TearDown() override { VxApp::shared().installShell(nullptr); }

    bool visible() { return shell.miniWindowController().window()->isVisible(); }
    MiniMainViewModel& model() { return shell.miniWindowController().mainViewController()->viewModel(); }

    AppShell shell;
};

}  // namespace

TEST_F(AppShellMiniWindowTest, ToggleShowsAndHidesThePanel) {
    VxApp::shared().toggleMiniWindow();
    EXPECT_TRUE(visible());
    VxApp::shared().toggleMiniWindow();
    EXPECT_FALSE(visible());
}

TEST_F(AppShellMiniWindowTest, PasteHistoryToggleOpensTheClipboardTabAndClosesOnlyFromIt) {
    if (shell.miniWindowController().mainViewController()->tabView() == nullptr) {
        GTEST_SKIP() << "the main view's placeholder has no state object yet";
    }
    // The panel is hidden at this point, so the toggle has to show it, pick the clipboard tab,
    // activate the input and mark the opening as made by the key.
    VxApp::shared().toggleMiniWithPasteHistory();
    EXPECT_TRUE(visible());
    EXPECT_EQ(model().currentTab.value(), MiniTabIndex::paste);
    EXPECT_TRUE(model().inputViewIsActivated.value());
    EXPECT_TRUE(model().windowIsShowedByPasteHotKey) << "opened by the key while hidden";
    VxApp::shared().toggleMiniWithPasteHistory();
    EXPECT_FALSE(visible());

    // Open on another tab: the key switches to the clipboard instead of closing.
    VxApp::shared().showMiniWindow();
    model().currentTab.accept(MiniTabIndex::fav);
    // Cleared by hand so that the last check on this flag shows that pressing the key on an open
    // panel does not set it.
    model().windowIsShowedByPasteHotKey = false;
    VxApp::shared().toggleMiniWithPasteHistory();
    EXPECT_TRUE(visible());
    EXPECT_EQ(model().currentTab.value(), MiniTabIndex::paste);
    EXPECT_FALSE(model().windowIsShowedByPasteHotKey) << "the panel was already open";
    VxApp::shared().hideMiniWindow();
    EXPECT_FALSE(visible());
}
