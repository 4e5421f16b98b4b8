// Renders a fixture plugin's popover in light and dark for the documentation.
// Runs only when TAVO_SCREENSHOT_DIR names the folder to write to, e.g.
//   TAVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
//     build/tests/tavo_ui_tests --gtest_filter='PopoverScreenshots.*'
// (one command line).
#include <gtest/gtest.h>

#include <QTest>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Popover/MainImagePopUpCell.h"
#include "Popover/PluginPopoverPresenter.h"
#include "Popover/PopUpViewController.h"
#include "Popover/PopoverServices.h"
#include "Popover/VxPopUp.h"
#include "Service/AppAppearance.h"
#include "Service/PopoverService.h"
#include "support/InstalledPlugin.h"

using namespace scripttest;

// Opens the same popover twice, light and then dark, and saves a picture of each. Without the
// environment variable it reports itself as skipped, so ordinary test runs write no pictures.
TEST(PopoverScreenshots, LightAndDark) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    const QString plugin = QStringLiteral("test.popover.rows");
    InstalledPlugin installed(plugin, fixture("popover-rows"));
    auto engine = runPlugin(liveModules(), plugin, fixture("popover-rows"));
    ASSERT_TRUE(engine);

    for (const bool dark : {false, true}) {
        AppAppearance::shared().isDarkMode.accept(dark);
        // A new presenter in each round builds the popover from scratch, after the appearance is
        // set.
        PluginPopoverPresenter presenter(PopoverServices::live());
        presenter.showPopover(plugin, QPoint(400, 40));
        auto* page = qobject_cast<PopUpViewController*>(presenter.popUp()->page());
        ASSERT_NE(page, nullptr);
        auto* image = qobject_cast<MainImagePopUpCell*>(page->cell(3));
        // The picture row becomes fully opaque only some time after opening; grabbing earlier
        // would catch it missing or half faded in. The fixed wait that follows gives the rest of
        // the window time to settle.
        ASSERT_TRUE(QTest::qWaitFor([&] { return image->containerAlpha() == 1.0; }));
        QTest::qWait(200);
        const QString path = folder + (dark ? "/popover-dark.png" : "/popover-light.png");
        // Saving does not create the folder, so a missing or unwritable one fails the test here.
        EXPECT_TRUE(presenter.popUp()->window()->grab().save(path)) << path.toStdString();
        presenter.popUp()->close();
    }
    // The appearance is shared by the whole process and the last round left it dark.
    AppAppearance::shared().isDarkMode.accept(false);
    stopPlugin(plugin);
    PopoverService::shared().clearData({plugin});
}
