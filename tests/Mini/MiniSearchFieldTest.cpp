// The mini window's input field: keys go to the owner first, the shown text,
// the active and inactive field, and what it says on each tab.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "Extension/NamedImage.h"
#include "Extension/VxColor.h"
#include "Mini/MiniSearchField.h"
#include "Service/AppAppearance.h"
#include "UI/VxImageView.h"

namespace {

// Each test gets a field already on screen; when the window is not exposed in time, the fatal
// assertion in SetUp skips the test body.
class MiniSearchFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        field.resize(560, 40);
        field.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    }
    QLineEdit& input() { return *field.inputView(); }

    MiniSearchField field;
};

}  // namespace

TEST_F(MiniSearchFieldTest, EveryKeyGoesToTheOwnerFirstAndOnlyTheUnclaimedOnesEdit) {
    QTest::keyClicks(&input(), "ab");
    EXPECT_EQ(input().text(), "ab") << "without an owner the field edits as usual";

    QList<int> asked;
    // Returning true claims a key, so this owner keeps Return and X from the field and lets the
    // rest through.
    field.keyDownBlock = [&](QKeyEvent* event) {
        asked << event->key();
        return event->key() == Qt::Key_Return || event->key() == Qt::Key_X;
    };
    // From "ab", C goes through and gives "abc", X and Return are claimed and change nothing, and
    // Backspace goes through and gives "ab" again.
    QTest::keyClick(&input(), Qt::Key_C);
    QTest::keyClick(&input(), Qt::Key_X);
    QTest::keyClick(&input(), Qt::Key_Return);
    QTest::keyClick(&input(), Qt::Key_Backspace);
    EXPECT_EQ(asked, (QList<int>{Qt::Key_C, Qt::Key_X, Qt::Key_Return, Qt::Key_Backspace}));
    EXPECT_EQ(input().text(), "ab");
}

TEST_F(MiniSearchFieldTest, ShowingTheTextItShowsKeepsTheCaret) {
    QTest::keyClicks(&input(), "weather");
    // Typing leaves the caret at 7 and QLineEdit::setText moves it to the end, so a caret still at
    // 3 shows that equal text was not set again.
    input().setCursorPosition(3);
    field.showText("weather");
    EXPECT_EQ(input().cursorPosition(), 3);
    field.showText("news");
    EXPECT_EQ(input().text(), "news");
}

TEST_F(MiniSearchFieldTest, OnlyTheActiveFieldShowsAndEdits) {
    // Inactive comes first because SetUp leaves the field showing; the loop then ends active,
    // which the typing below needs.
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        field.setActive(active);
        EXPECT_EQ(field.isVisible(), active);
        EXPECT_EQ(input().isEnabled(), active);
        EXPECT_EQ(input().isReadOnly(), !active);
    }
    QTest::keyClicks(&input(), "ok");
    EXPECT_EQ(input().text(), "ok");
}

TEST_F(MiniSearchFieldTest, TheClipboardTabFiltersEveryOtherTabSearches) {
    auto* icon = field.findChild<VxImageView*>();
    ASSERT_NE(icon, nullptr);
    // The second pass shows that the clipboard tab's text and icon are replaced again on leaving
    // it.
    for (const bool clipboard : {true, false}) {
        field.showPlaceholderFor(clipboard);
        EXPECT_EQ(input().placeholderText(), qtTrId(clipboard ? "Pasteboard-Placeholder" : "Search-Placeholder"));
        EXPECT_EQ(icon->image(), namedImage(clipboard ? u"pasteboard" : u"search"));
    }
}

TEST_F(MiniSearchFieldTest, TextColoursFollowLightAndDark) {
    for (const bool dark : {true, false}) {
        // The appearance is shared by the whole process; with dark first, the loop leaves it light
        // for whatever runs next.
        AppAppearance::shared().isDarkMode.accept(dark);
        // Gives the event loop a turn, so that any queued recolouring is done before the palette
        // is read.
        QTest::qWait(0);
        const QPalette palette = input().palette();
        EXPECT_EQ(palette.color(QPalette::Text), VxColor::named(u"MiniWin-TitleColor")->current()) << dark;
        EXPECT_EQ(palette.color(QPalette::PlaceholderText), VxColor::named(u"FG_3")->current()) << dark;
    }
}
