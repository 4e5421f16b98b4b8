// A fixture plugin's popover from its script to the screen and back: the
// engine, the popover module, the service, the popup and its list page.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Popover/MainImagePopUpCell.h"
#include "Popover/MainTextPopUpCell.h"
#include "Popover/PluginPopoverPresenter.h"
#include "Popover/PopUpTabView.h"
#include "Popover/PopUpViewController.h"
#include "Popover/PopoverServices.h"
#include "Popover/SwitchPopUpCell.h"
#include "Popover/VxPopUp.h"
#include "Popover/VxPopUpWindow.h"
#include "Service/PopoverService.h"
#include "UI/VxTableView.h"
#include "support/InstalledPlugin.h"

using namespace scripttest;

namespace {

const QString kPlugin = QStringLiteral("test.popover.rows");

class PluginPopoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = runPlugin(liveModules(), kPlugin, fixture("popover-rows"));
        ASSERT_TRUE(engine_);
        presenter_.showPopover(kPlugin, QPoint(300, 30));
        ASSERT_NE(popUp(), nullptr);
    }
    void TearDown() override {
        if (popUp() != nullptr) popUp()->close();
        stopPlugin(kPlugin);
        PopoverService::shared().clearData({kPlugin});
    }

    VxPopUp* popUp() const { return presenter_.popUp(); }
    PopUpViewController* page() const { return qobject_cast<PopUpViewController*>(popUp()->page()); }
    QString received() const { return eval(*engine_, "received.join(' ')"); }
    void script(const QString& statement) const {
        eval(*engine_, statement);
        drainMain();
    }

    InstalledPlugin installed_{kPlugin, fixture("popover-rows")};
    std::shared_ptr<JSEngine> engine_;
    PluginPopoverPresenter presenter_{PopoverServices::live()};
};

TEST_F(PluginPopoverTest, ShowsTheScriptsRowsSizedToThem) {
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(popUp()->window()->isVisible());
    EXPECT_EQ(received(), "willShow show");
    EXPECT_EQ(popUp()->window()->height(), 206);  // four rows and the toolbar
    EXPECT_FALSE(page()->tabView()->isVisible());

    ASSERT_NE(qobject_cast<SwitchPopUpCell*>(page()->cell(1)), nullptr);
    EXPECT_TRUE(qobject_cast<SwitchPopUpCell*>(page()->cell(1))->switchView()->isOn);
    ASSERT_NE(qobject_cast<MainTextPopUpCell*>(page()->cell(2)), nullptr);
    EXPECT_EQ(qobject_cast<MainTextPopUpCell*>(page()->cell(2))->mainTextLabel()->text(), "3 days 04:12");
    auto* image = qobject_cast<MainImagePopUpCell*>(page()->cell(3));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(page()->cell(0)->titleLabel()->text(), "Open the dashboard");
    // The plugin's own file, loaded off the main thread over the placeholder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return image->containerAlpha() == 1.0; }));
    EXPECT_EQ(image->mainImageView()->image().pixelColor(16, 16), QColor(47, 128, 237));
    EXPECT_EQ(image->imageContainer()->cornerRadius(), 6);
}

TEST_F(PluginPopoverTest, RowClicksAndSwitchChangesReachTheScript) {
    QTest::mouseClick(page()->cell(2), Qt::LeftButton);
    // A click on a switch row reports the row, then toggles its switch.
    QTest::mouseClick(page()->cell(1), Qt::LeftButton, {}, QPoint(20, 22));
    drainMain();
    // A click on the switch itself only changes the switch.
    QTest::mouseClick(qobject_cast<SwitchPopUpCell*>(page()->cell(1))->switchView(), Qt::LeftButton);
    EXPECT_EQ(received(),
              "willShow show onClick:uptime onClick:wifi onValueChange:wifi-switch(false) "
              "onValueChange:wifi-switch(true)");

    popUp()->close();
    EXPECT_TRUE(popUp()->closed());
    EXPECT_TRUE(received().endsWith("willClose close"));
}

TEST_F(PluginPopoverTest, NewContentReplacesTheRowsInPlace) {
    script(
        "popover.setPopover({type: 'list', data: Array.from({length: 9}, function (_, i) {"
        " return {title: 'Row ' + i, uniqueID: 'r' + i}; })})");
    EXPECT_TRUE(popUp()->window()->isVisible());
    EXPECT_EQ(page()->viewModel.cellModels.value().size(), 9);
    EXPECT_EQ(page()->tableView()->model()->rowCount(), 9);
    EXPECT_EQ(popUp()->window()->height(), 402);  // eight rows shown, the table scrolls

    // Stored silently: the open popover keeps what it shows.
    script("popover.updatePopover({type: 'list', data: [{title: 'Later', uniqueID: 'l'}]})");
    EXPECT_EQ(page()->viewModel.cellModels.value().size(), 9);

    // Tabs rebuild the strip and show the first tab's rows, keeping the height.
    script(
        "popover.setPopover({type: 'tabs', data: [{title: 'One', data: [{title: 'a', uniqueID: 'a'}]},"
        " {title: 'Two', data: [{title: 'b', uniqueID: 'b'}, {title: 'c', uniqueID: 'c'}]}]})");
    EXPECT_EQ(page()->tabView()->buttons().size(), 2);
    EXPECT_EQ(page()->viewModel.cellModels.value().size(), 1);
    EXPECT_EQ(popUp()->window()->height(), 402);
    page()->tabView()->buttons()[1]->click();
    EXPECT_EQ(page()->viewModel.cellModels.value().size(), 2);

    // A list page cannot show a web page and stays as it is.
    script("popover.setPopover({type: 'webView', data: {url: 'https://example.org'}})");
    EXPECT_TRUE(popUp()->window()->isVisible());
    EXPECT_FALSE(popUp()->closed());
}

TEST_F(PluginPopoverTest, ClosingTellsWhosePopoverTheClickClosed) {
    EXPECT_EQ(presenter_.closeOpenPopover(), kPlugin);
    EXPECT_TRUE(popUp()->closed());
    EXPECT_EQ(received(), "willShow show willClose close");
    EXPECT_EQ(presenter_.closeOpenPopover(), std::nullopt) << "nothing open";

    // A press inside leaves it open; one outside (the press of a click on the
    // panel) closes it, and the click reported right after counts it, once.
    presenter_.showPopover(kPlugin, QPoint(300, 30));
    auto* window = static_cast<VxPopUpWindow*>(popUp()->window());
    window->pointerPressed(window->geometry().center());
    EXPECT_FALSE(popUp()->closed());
    // A press inside also takes the keyboard back from a window that took it meanwhile.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->pointerPressed(window->geometry().center());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    window->pointerPressed(window->geometry().bottomRight() + QPoint(40, 40));
    EXPECT_TRUE(popUp()->closed());
    EXPECT_EQ(presenter_.closeOpenPopover(), kPlugin);
    EXPECT_EQ(presenter_.closeOpenPopover(), std::nullopt);

    // While a menu of ours is open (the page's more menu), presses are the menu's.
    presenter_.showPopover(kPlugin, QPoint(300, 30));
    window = static_cast<VxPopUpWindow*>(popUp()->window());
    QMenu menu;
    menu.addAction(QStringLiteral("Refresh"));
    menu.popup(window->geometry().bottomRight() + QPoint(40, 40));
    window->pointerPressed(menu.geometry().center());
    EXPECT_FALSE(popUp()->closed());
    menu.close();

    QTest::keyClick(popUp()->window(), Qt::Key_Escape);
    EXPECT_TRUE(popUp()->closed());
}

TEST(VxPopUp, RunsWhatWaitsForItsSizeOnceAndStaysOnScreen) {
    VxPopUp popUp("plugin.a", PopoverServices::live());
    int ready = 0;
    popUp.doAfterSizeReady = [&] { ++ready; };
    popUp.load(QList<SurfaceData::PopOverItem>{{.uniqueID = "a", .title = "a"}}, std::nullopt);
    popUp.resizePopover(QSize(320, 200));
    EXPECT_EQ(ready, 1);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    popUp.show(screen.bottomRight());
    EXPECT_TRUE(screen.contains(popUp.window()->geometry())) << popUp.window()->geometry().x();
    popUp.close();
}

}  // namespace
