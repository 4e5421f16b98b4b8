/*
 * Checks what the cells with texts, a badge, a switch or a hotkey hint show for a row model, and
 * how they follow it. Each test gives a model a display style and passes it to boundCell, which
 * picks the cell class from that style and binds the two. Later changes go through the model's
 * observable values, and the labels are read straight afterwards. For the switch, the path runs
 * the other way: a press on the view ends in a notification that the test collects.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Mini/MiniCellTestSupport.h"
#include "Mini/MiniPluginBadgeCell.h"
#include "Mini/MiniPluginSwitchCell.h"
#include "Mini/MiniPluginTextCells.h"
#include "Mini/MiniRowColors.h"
#include "Mini/MiniSearchResultCell.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

namespace {

// The style is set before the model is returned because boundCell chooses the cell class from it.
// With a style belonging to another class, boundCell returns null.
MiniMainViewCellModelPtr styledModel(const MiniWinDisplayStyle& style, Category category = Category::fav) {
    auto model = makeRowModel("accessory.plugin", category);
    model->displayStyle.accept(style);
    return model;
}

TEST(MiniPluginTextCells, ShowOnlyTheirOwnStylesTexts) {
    RecordingCellDelegate delegate;
    const auto model = styledModel(MiniWinDisplayStyle::prefixText("42", "$"));
    const auto prefix = boundCell<MiniPluginPrefixCell>(model, &delegate);
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(prefix->prefixTextLabel()->text(), "$");
    EXPECT_EQ(prefix->mainTextLabel()->text(), "42");
    EXPECT_EQ(prefix->prefixTextLabel()->textColor(), miniPrefixTextColor());
    EXPECT_EQ(prefix->mainTextLabel()->textColor(), miniMainTextColor());

    // The prefix cell is still bound when the style changes to one that is not its own. It must
    // blank both labels, even though the new style also carries the text 42.
    model->displayStyle.accept(MiniWinDisplayStyle::mainText("42"));
    EXPECT_EQ(prefix->prefixTextLabel()->text(), "");
    EXPECT_EQ(prefix->mainTextLabel()->text(), "");

    const auto postfix =
        boundCell<MiniPluginPostfixCell>(styledModel(MiniWinDisplayStyle::postfixText("7", "km")), &delegate);
    ASSERT_NE(postfix, nullptr);
    EXPECT_EQ(postfix->mainTextLabel()->text(), "7");
    EXPECT_EQ(postfix->postfixTextLabel()->text(), "km");

    const auto badge = boundCell<MiniPluginBadgeCell>(styledModel(MiniWinDisplayStyle::badgeText("new")), &delegate);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->badgeView()->label()->text(), "new");
    EXPECT_EQ(badge->badgeView()->backgroundColor(), miniBadgeBackgroundColor());
}

TEST(MiniPluginSwitchCell, FlipTellsThePluginOnlyForItemsWithAnAccessoryID) {
    QVariantList reported;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        VxAppNotification::miniWinSwitchChanged, [&](const Notification& note) { reported << note.userInfo; });
    RecordingCellDelegate delegate;
    const MiniWinDisplayStyle off = MiniWinDisplayStyle::switchStyle(false);

    // This model has no acUniqueID, so the press must post nothing. The observer is already
    // registered, so a stray notification would be caught.
    const auto anonymous = boundCell<MiniPluginSwitchCell>(styledModel(off), &delegate);
    ASSERT_NE(anonymous, nullptr);
    QTest::mousePress(anonymous->switchView(), Qt::LeftButton);
    EXPECT_TRUE(reported.isEmpty());

    const auto model = styledModel(off);
    model->acUniqueID = "wifi";
    const auto cell = boundCell<MiniPluginSwitchCell>(model, &delegate);
    EXPECT_FALSE(cell->switchView()->isOn);
    QTest::mousePress(cell->switchView(), Qt::LeftButton);
    // The observer writes to a local list, so it is removed before the next ASSERT, which would
    // leave the function early on failure.
    NotificationCenter::defaultCenter().removeObserver(token);

    ASSERT_EQ(reported.size(), 1);
    const QVariantMap info = reported.first().toMap();
    EXPECT_EQ(info.value(VxAppNotification::miniWinKeyPluginID), "accessory.plugin");
    EXPECT_EQ(info.value(VxAppNotification::miniWinKeyUniqueID), "wifi");
    EXPECT_EQ(info.value(VxAppNotification::miniWinKeySwitchIsOn), true);
    EXPECT_TRUE(cell->switchView()->isOn);
    // The view now shows on while the model still says off. The press changes the view and tells
    // the plugin, but leaves the model's style alone.
    EXPECT_EQ(model->displayStyle.value(), off) << "the row keeps its style until the plugin updates it";
}

TEST(MiniSearchResultCell, HintNamesTheKeyThatRunsTheRowAtItsPosition) {
    struct Case {
        qint64 row;
        bool highlighted;
        QString hint;
    };
    // The digit is the position plus one, so row 0 gives Ctrl+1 and row 8 gives Ctrl+9. Row 9
    // would need a tenth digit and shows nothing. A highlighted row shows the return sign instead,
    // even at row 12, where there is no number to replace.
    const Case cases[] = {
        {0, false, "Ctrl+1"},      {8, false, "Ctrl+9"},       {9, false, ""},
        {0, true, "\u21A9\uFE0E"}, {12, true, "\u21A9\uFE0E"},
    };
    RecordingCellDelegate delegate;
    for (const Case& c : cases) {
        // The list's index differs from the position on purpose: the position is what Ctrl+digit runs.
        const auto model =
            std::make_shared<MiniMainViewCellModel>("app", "app", 40, Category::apps, quietRowServices());
        model->displayStyle.accept(MiniWinDisplayStyle::of(MiniWinDisplayStyle::Kind::searchResult));
        // Set before the cell is bound, so the hint has to be right from the first setup and not
        // just after a change.
        model->highlighted.accept(c.highlighted);
        const auto cell = boundCell<MiniSearchResultCell>(model, &delegate, c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->hotkeyLabel()->text(), c.hint) << "row " << c.row;
    }
}

TEST(MiniSearchResultCell, HintReturnsToTheNumberWhenTheHighlightMovesOn) {
    RecordingCellDelegate delegate;
    auto model =
        std::make_shared<MiniMainViewCellModel>("1700000000.5", "1700000000.5", 2, Category::paste, quietRowServices());
    model->displayStyle.accept(MiniWinDisplayStyle::of(MiniWinDisplayStyle::Kind::singleLineSearchResult));
    const auto cell = boundCell<MiniSearchResultCell>(model, &delegate, 2);
    ASSERT_NE(cell, nullptr);
    // boundCell also accepts subclasses of the class asked for, so the exact class that the
    // single-line style produced is checked by name.
    EXPECT_EQ(cell->metaObject()->className(), QStringLiteral("MiniSingleLineSearchResultCell"));

    // Here the highlight changes on a cell that is already bound. Position 2 has to come back as
    // Ctrl+3 once the highlight is gone.
    model->highlighted.accept(true);
    EXPECT_EQ(cell->hotkeyLabel()->text(), "\u21A9\uFE0E");
    model->highlighted.accept(false);
    EXPECT_EQ(cell->hotkeyLabel()->text(), "Ctrl+3");
}

}  // namespace
