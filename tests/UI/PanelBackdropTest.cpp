/*
 * Checks that a panel's fill keeps the opacity asked for only over a blurred backdrop and is
 * otherwise fully opaque, first in the fill function and then in a view built where nothing blurs.
 */
#include <gtest/gtest.h>

#include "UI/PanelBackdrop.h"
#include "UI/VxVisualEffectView.h"

TEST(PanelBackdrop, TranslucentOnlyOverABlurredBackdrop) {
    const QColor white(255, 255, 255);
    // A tolerance is needed because QColor stores alpha as an integer step, not as exactly 0.5.
    EXPECT_NEAR(panelFill(white, 0.5, true).alphaF(), 0.5, 0.01);
    EXPECT_DOUBLE_EQ(panelFill(white, 0.5, false).alphaF(), 1.0);
    EXPECT_DOUBLE_EQ(panelFill(QColor(0, 0, 0, 128), 0.5, false).alphaF(), 1.0) << "even a translucent colour";
    EXPECT_EQ(panelFill(white, 0.5, false).rgb(), white.rgb());
}

TEST(PanelBackdrop, PanelsAreOpaqueWithoutABlurringWindowManager) {
    // Offscreen there is no window manager, so nothing blurs.
    ASSERT_FALSE(panelBackdropIsBlurred());
    VxVisualEffectView material;
    ASSERT_TRUE(material.backgroundColor());
    EXPECT_EQ(material.backgroundColor()->resolved(Appearance::light).alpha(), 255);
    EXPECT_EQ(material.backgroundColor()->resolved(Appearance::dark).alpha(), 255);
}
