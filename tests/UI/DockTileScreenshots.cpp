// Renders the Dock tile in light and dark, at 2x, for the documentation.
// Runs only when TAVO_SCREENSHOT_DIR names the folder to write to, e.g.
//   TAVO_SCREENSHOT_DIR=docs/screenshots build/tests/tavo_ui_tests --gtest_filter='DockTileScreenshots.*'
#include <gtest/gtest.h>

#include <QLabel>

#include "UI/DefaultDockTile.h"

TEST(DockTileScreenshots, LightAndDark) {
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVO_SCREENSHOT_DIR is not set";
    const QImage icon(QStringLiteral(TAVO_TEST_FIXTURES "/plugins/popover-rows/logo.png"));
    ASSERT_FALSE(icon.isNull());
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        DefaultDockTile tile(QSize(DefaultDockTile::kSide, DefaultDockTile::kSide), appearance);
        tile.setIcon(icon, 2.0);
        tile.mainLabel->setText(QStringLiteral("17"));
        tile.secondaryLabel->setText(QStringLiteral("unread"));
        const QString path = folder + (appearance == Appearance::dark ? "/dock-tile-dark.png" : "/dock-tile-light.png");
        EXPECT_TRUE(tile.render(2.0).save(path)) << path.toStdString();
    }
}
