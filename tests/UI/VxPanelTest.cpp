/*
 * Checks when a panel lets a field take the keyboard focus. Fields on a popover page in another
 * window are refused while the panel is active and accepted once their own window is active.
 * Ordinary fields elsewhere are not held back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "UI/VxPanel.h"

namespace {

class PopoverPage : public QWidget, public PopoverFirstResponderStealingSuppression {};

}  // namespace

TEST(VxPanel, PopoverViewsOfAnotherWindowMayNotTakeTheFocusFromAnInactivePopover) {
    VxPanel panel;
    auto* search = new QLineEdit(&panel);
    panel.show();

    QWidget popoverWindow;
    auto* page = new PopoverPage;
    page->setParent(&popoverWindow);
    auto* field = new QLineEdit(page);
    QWidget otherWindow;
    auto* plainField = new QLineEdit(&otherWindow);
    popoverWindow.show();
    otherWindow.show();

    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    EXPECT_TRUE(panel.makeFirstResponder(search));
    EXPECT_FALSE(panel.makeFirstResponder(field)) << "the user works in the panel";
    EXPECT_TRUE(panel.makeFirstResponder(plainField)) << "only popover pages are held back";

    popoverWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popoverWindow));
    EXPECT_TRUE(panel.makeFirstResponder(field)) << "the user works in the popover";

    EXPECT_TRUE(panel.makeFirstResponder(nullptr));
    // The panel may still remember a focus widget after the focus was cleared; it is enough that
    // this widget does not hold the focus.
    EXPECT_EQ(panel.focusWidget() == nullptr || !panel.focusWidget()->hasFocus(), true);
}
