// Where a click on a status item opens its popover: at the panel's point where it lies by
// the pointer, at the pointer where the panel's point is elsewhere (MATE's applet-relative one).
#include <gtest/gtest.h>

#include "MenuBar/ClickAnchor.h"

TEST(ClickAnchor, TakesThePanelsPointOnlyWhereItLiesByThePointer) {
    const QRect screen(0, 0, 1280, 800);
    const QRect right(1280, 0, 1024, 600);
    const struct {
        const char* name;
        QPoint told;
        QPoint pointer;
        QList<QRect> screens;
        QPoint anchor;
    } cases[] = {
        {"Xfce: the pointer's place", {857, 14}, {857, 14}, {screen}, {857, 14}},
        {"LXQt: the pointer's place, moved a little since", {857, 14}, {860, 16}, {screen}, {857, 14}},
        {"a point of the item, a panel's height away", {830, 0}, {857, 28}, {screen}, {830, 0}},
        {"MATE: a point inside its applet", {69, 25}, {857, 14}, {screen}, {857, 14}},
        {"MATE at 1024x600", {69, 25}, {900, 12}, {QRect(0, 0, 1024, 600)}, {900, 12}},
        {"MATE, the applet at the left: the point is near enough", {20, 25}, {60, 12}, {screen}, {20, 25}},
        {"MATE on the second screen", {69, 25}, {1400, 14}, {screen, right}, {1400, 14}},
        {"near, but on another screen than the pointer", {1275, 14}, {1290, 14}, {screen, right}, {1290, 14}},
        {"off every screen", {-40, -40}, {10, 10}, {screen}, {10, 10}},
        {"a bottom panel's point, far above", {857, 0}, {857, 790}, {screen}, {857, 790}},
        {"the pointer on no screen known", {69, 25}, {5000, 5000}, {screen}, {69, 25}},
        {"no screens", {69, 25}, {857, 14}, {}, {69, 25}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clickAnchor(c.told, c.pointer, c.screens), c.anchor) << c.name;
    }
}
