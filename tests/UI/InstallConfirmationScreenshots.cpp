// Renders the question asked before a package is installed, in light and dark, for
// the documentation. Runs only when TAVO_SCREENSHOT_DIR names the folder to write to,
// under X11 with a window manager, e.g. (one command line):
//   TAVO_SCREENSHOT_DIR=$PWD/docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24"
//     sh -c 'xfwm4 --compositor=off & sleep 1; build/tests/tavo_ui_tests
//     --gtest_filter=InstallConfirmationScreenshots.*'
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "Service/AppAppearance.h"
#include "Service/InstallConfirmation.h"
#include "UI/AppearancePalette.h"
#include "UI/VxAlert.h"

TEST(InstallConfirmationScreenshots, LightAndDark) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    const AppearancePalette palette;
    const VerifyInfo info{.name = "Weather", .identifier = "com.example.weather", .newVersion = "2.1"};
    for (const bool dark : {false, true}) {
        AppAppearance::shared().isDarkMode.accept(dark);
        QTest::qWait(300);
        VxAlert alert(installConfirmation(info, "plugins.example.com"), QImage());
        alert.move(120, 80);
        alert.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert));
        QTest::qWait(500);
        const QRect frame = alert.frameGeometry();
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        const QString path = folder + (dark ? "/install-confirm-dark.png" : "/install-confirm-light.png");
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }
    AppAppearance::shared().isDarkMode.accept(false);
}
