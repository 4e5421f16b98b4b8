// The mini window's header strip: the two states, where the buttons sit, the
// settings button's turn and its lit image.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>
#include <QVariantAnimation>

#include "Extension/NamedImage.h"
#include "Mini/MiniHeaderView.h"
#include "Mini/MiniSearchField.h"
#include "Mini/MiniTabView.h"
#include "UI/VxImageButton.h"

namespace {

// Puts a 640 by 40 header on screen before each test. It has to be shown because isVisible() is
// false for children of a hidden window, whichever state the header is in.
class MiniHeaderViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        header.resize(640, 40);
        header.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    }
    VxImageButton& settings() { return *header.showMainContextMenuButton(); }
    QWidget& dot() { return *header.findChild<QWidget*>("dotView"); }

    MiniHeaderView header;
};

// Delivers the enter or leave event directly and synchronously, so its effect can be read on the
// next line. The real pointer does not move.
void hover(QWidget& widget, bool in) {
    if (in) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &leave);
    }
}

}  // namespace

TEST_F(MiniHeaderViewTest, TheInputStateShowsTheFieldTheTabStateTheTabsAndTheClipboardButton) {
    for (const bool input : {false, true}) {
        SCOPED_TRACE(input);
        header.showInputState(input);
        EXPECT_EQ(header.inputContainer()->isVisible(), input);
        EXPECT_EQ(header.tabView()->isVisible(), !input);
        EXPECT_EQ(header.pasteboardButton()->isVisible(), !input);
        EXPECT_TRUE(settings().isVisible());
    }
}

TEST_F(MiniHeaderViewTest, ButtonsSitAtTheRightEndWithTheDotOnTheSettingsButton) {
    const QRect settingsFrame = settings().geometry();
    const QRect clipboard = header.pasteboardButton()->geometry();
    // QRect::right() is the last column inside the rectangle, hence the extra 1: with a 12 pixel
    // margin in a 640 pixel strip it is column 627.
    EXPECT_EQ(settingsFrame.right(), 640 - 12 - 1);
    EXPECT_EQ(settingsFrame.center().y(), clipboard.center().y());
    EXPECT_LT(clipboard.right(), settingsFrame.left());
    EXPECT_EQ(dot().geometry().topRight(), settingsFrame.topRight());
    // Both the tabs and the field must end before the clipboard button, whichever of them is
    // showing.
    EXPECT_LT(header.tabView()->geometry().right(), clipboard.left());
    EXPECT_LT(header.inputContainer()->geometry().right(), clipboard.left());
}

TEST_F(MiniHeaderViewTest, TheSettingsButtonTurnsWhileThePointerStaysAndFinishesTheLastTurn) {
    auto* spin = header.findChild<QVariantAnimation*>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->state(), QAbstractAnimation::Stopped);
    hover(settings(), true);
    ASSERT_EQ(spin->state(), QAbstractAnimation::Running);
    // The angle changes as the event loop drives the animation, so it is polled, not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings().rotation() != 0.0; }));

    // Jumping to the end of the duration completes a turn without waiting for it. With the pointer
    // still inside, another turn has to follow.
    spin->setCurrentTime(spin->duration());  // a turn ends with the pointer still on the button
    EXPECT_EQ(spin->state(), QAbstractAnimation::Running);
    hover(settings(), false);
    EXPECT_EQ(spin->state(), QAbstractAnimation::Running) << "the turn goes on after the pointer left";
    // This is the end of the turn that was under way when the pointer left, and no further one may
    // start.
    spin->setCurrentTime(spin->duration());
    EXPECT_EQ(spin->state(), QAbstractAnimation::Stopped);
}

// The lit image is the hint shown until the user has once left the field: it stays after the pointer leaves.
TEST_F(MiniHeaderViewTest, TheSettingsImageStaysLitOrAtRestAfterAHover) {
    // The order true, false, true covers switching the hint off and on again, with a full hover
    // after each change.
    for (const bool highlighted : {true, false, true}) {
        SCOPED_TRACE(highlighted);
        header.showSettingsImage(highlighted);
        hover(settings(), true);
        hover(settings(), false);
        EXPECT_EQ(settings().image(),
                  namedImage(highlighted ? u"icon-tavo-setting_hover" : u"icon-tavo-setting_normal"));
    }
}
