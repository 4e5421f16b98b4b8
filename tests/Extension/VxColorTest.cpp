/*
 * Checks that a named colour holds a light and a dark value and picks between them when it is
 * asked, by the appearance of the application. That appearance is shared by the whole process, so
 * a switch made here lasts beyond the test, which leaves it on light.
 */
#include <gtest/gtest.h>

#include "Extension/VxColor.h"
#include "Service/AppAppearance.h"

TEST(VxColor, NamedColoursFollowTheApplicationAppearance) {
    const auto title = VxColor::named(u"MiniWin-TitleColor");
    ASSERT_TRUE(title);
    EXPECT_NE(title->resolved(Appearance::light), title->resolved(Appearance::dark));

    // The same title object is asked after each switch, which shows that the choice is not fixed
    // at lookup.
    AppAppearance::shared().isDarkMode.accept(true);
    EXPECT_EQ(currentAppearance(), Appearance::dark);
    EXPECT_EQ(title->current(), title->resolved(Appearance::dark));
    AppAppearance::shared().isDarkMode.accept(false);
    EXPECT_EQ(title->current(), title->resolved(Appearance::light));

    for (const char* name :
         {"BG_1", "FG_1", "FG_2", "FG_3", "FG_5", "FG_6", "HL", "Text-Highlight", "MiniWin-BadgeBgColor",
          "Vx-Plugin-Bg-Selected", "Vx-Setting-Bg", "Vx-Plugin-General-Separator", "console-background"}) {
        EXPECT_TRUE(VxColor::named(QString::fromLatin1(name))) << name;
    }
    // FG_4 is a gap in the numbering, and names must match in letter case.
    EXPECT_FALSE(VxColor::named(u"FG_4"));
    EXPECT_FALSE(VxColor::named(u"fg_1"));
}

TEST(VxColor, FixedColourIsTheSameInBothAppearances) {
    // A plain QColor converts implicitly, so it can stand where a VxColor is expected.
    const VxColor red = QColor(Qt::red);
    EXPECT_EQ(red.resolved(Appearance::light), QColor(Qt::red));
    EXPECT_EQ(red.resolved(Appearance::dark), QColor(Qt::red));
}
