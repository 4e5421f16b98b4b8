// Views built while the application is dark are dark from the start, not only
// after a switch: the popover's rows and toolbar, and the menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "MenuBar/MainMenuItems.h"
#include "Mini/MiniRowColors.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Popover/MainTextPopUpCell.h"
#include "Popover/PluginPopoverPresenter.h"
#include "Popover/PopUpToolBarView.h"
#include "Popover/PopUpViewController.h"
#include "Popover/PopoverServices.h"
#include "Popover/VxPopUp.h"
#include "Service/AppAppearance.h"
#include "Service/PopoverService.h"
#include "UI/AppearancePalette.h"
#include "support/InstalledPlugin.h"

using namespace scripttest;

namespace {

// QColor::lightness() runs from 0 to 255, so 128 splits the range in half.
bool isDark(const QColor& color) { return color.lightness() < 128; }

// Turns the shared appearance dark before a test builds its views. The setting is common to the
// whole process, so it is put back to light afterwards, and the main loop is drained to let
// reactions to that change finish before the next test.
class DarkAtStart : public ::testing::Test {
  protected:
    void SetUp() override { AppAppearance::shared().isDarkMode.accept(true); }
    void TearDown() override {
        AppAppearance::shared().isDarkMode.accept(false);
        drainMain();
    }
};

}  // namespace

TEST_F(DarkAtStart, PopoverRowsAndToolbarOpenDark) {
    const QString plugin = QStringLiteral("test.popover.rows");
    InstalledPlugin installed(plugin, fixture("popover-rows"));
    auto engine = runPlugin(liveModules(), plugin, fixture("popover-rows"));
    ASSERT_TRUE(engine);
    PluginPopoverPresenter presenter(PopoverServices::live());
    presenter.showPopover(plugin, QPoint(300, 30));
    auto* page = qobject_cast<PopUpViewController*>(presenter.popUp()->page());
    ASSERT_NE(page, nullptr);

    // The expected colour is resolved explicitly for dark, so a row that opened with its light
    // colour would differ from it.
    const QColor title = miniTitleColor().resolved(Appearance::dark);
    for (int row = 0; row < 4; ++row) {
        ASSERT_NE(page->cell(row), nullptr) << row;
        EXPECT_EQ(page->cell(row)->titleLabel()->palette().color(QPalette::WindowText), title) << row;
    }
    auto* mainText = qobject_cast<MainTextPopUpCell*>(page->cell(2));
    ASSERT_NE(mainText, nullptr);
    EXPECT_EQ(mainText->mainTextLabel()->palette().color(QPalette::WindowText),
              miniDetailColor().resolved(Appearance::dark));
    // The toolbar is checked through its text: light text is what a dark look needs.
    EXPECT_FALSE(isDark(page->toolbarView()->label()->palette().color(QPalette::WindowText)));

    presenter.popUp()->close();
    stopPlugin(plugin);
    // The service is shared and keeps its data by plugin identifier, so what is left here would
    // meet the next test that uses the same identifier.
    PopoverService::shared().clearData({plugin});
}

TEST_F(DarkAtStart, MenusTakeTheAppearanceTheyAreBuiltIn) {
    // AppearancePalette changes the palette of the whole application. The original is kept and put
    // back after the inner block, once the palette object and both menus are gone, so that nothing
    // still alive can react to it.
    const QPalette before = QApplication::palette();
    {
        AppearancePalette palette;
        // Lets the dark palette take effect before the menu is built, because the point is what a
        // menu looks like from its construction on.
        drainMain();
        QMenu menu;
        menu.addActions(mainMenuItems(MenuServices::live(), &menu));
        EXPECT_TRUE(isDark(menu.palette().color(QPalette::Window)));
        EXPECT_FALSE(isDark(menu.palette().color(QPalette::WindowText)));

        // And back to light on a switch.
        AppAppearance::shared().isDarkMode.accept(false);
        drainMain();
        // A second menu, built after the switch, shows that new menus follow the current
        // appearance and not the one at start.
        QMenu light;
        EXPECT_FALSE(isDark(light.palette().color(QPalette::Window)));
    }
    QApplication::setPalette(before);
}
