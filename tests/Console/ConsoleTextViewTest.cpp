/*
 * Drives the console's text view with updates that either replace the text or append to it, and
 * compares the result with the text expected. The fixture shows a small view of 400 x 200, so that
 * 200 lines overflow it and scrolling can be tested. Long texts are laid in over several turns of
 * the event loop, so a test that uses one must wait until filling is over before comparing.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "Console/ConsoleTextView.h"

namespace {

// Numbers run on from `from`, so lines(0, 3) followed by lines(3, 2) equals lines(0, 5).
QString lines(int from, int count, const QString& word = "line") {
    QString text;
    for (int i = from; i < from + count; ++i) text += QStringLiteral("%1 %2\n").arg(word).arg(i);
    return text;
}

// The update that shows or adds exactly these lines.
ConsoleTextUpdate update(bool replacesText, const QString& text) {
    std::vector<PluginLog> entries;
    // Skipping empty parts drops the piece after the last line feed: "two\nlines\n" makes two
    // entries, and an empty text makes none.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        entries.push_back({"clock", line + "\n", LogLevel::info});
    }
    return {replacesText, ConsoleLines(std::move(entries), {"", "", LogLevel::verbose})};
}

class ConsoleTextViewTest : public testing::Test {
  protected:
    void SetUp() override {
        view.resize(400, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // The view's text as the store joins it: every line ends with a line feed.
    QString shown() const {
        const QString text = view.toPlainText();
        return text.isEmpty() ? text : text + "\n";
    }
    void waitUntilFilled() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !view.isFilling(); }, 10000));
    }
    QScrollBar* bar() const { return view.verticalScrollBar(); }

    ConsoleTextView view;
};

TEST_F(ConsoleTextViewTest, AppendsAndReplacesToExactlyTheGivenText) {
    view.apply(update(true, lines(0, 3)));
    view.apply(update(false, lines(3, 2)));
    EXPECT_EQ(shown(), lines(0, 5));
    view.apply(update(true, ""));
    EXPECT_EQ(shown(), "");
    view.apply(update(false, QStringLiteral("two\nlines\n")));
    EXPECT_EQ(shown(), "two\nlines\n");
}

TEST_F(ConsoleTextViewTest, ALongTextFillsInSlicesWithLaterLinesBehindIt) {
    const QString big = lines(0, 50000);
    // Makes sure the text needs more than two slices, or the filling could be over before it is
    // checked. These lines come to 538,890 characters.
    ASSERT_GT(big.size(), ConsoleTextView::kSliceLength * 2);
    view.apply(update(true, big));
    EXPECT_TRUE(view.isFilling()) << "the first slice is laid in at once, the rest on later turns";
    EXPECT_LT(view.toPlainText().size(), big.size());
    // Arrives while the first text is still being laid in, and must end up behind its remaining
    // slices, not between them.
    view.apply(update(false, lines(50000, 2)));
    waitUntilFilled();
    EXPECT_EQ(shown(), lines(0, 50002));
}

TEST_F(ConsoleTextViewTest, TheEndStaysInViewAndAViewScrolledUpKeepsItsDistanceFromTheEnd) {
    view.apply(update(true, lines(0, 200)));
    ASSERT_GT(bar()->maximum(), 0);
    EXPECT_EQ(bar()->value(), bar()->maximum()) << "a new text shown from the end follows the end";
    view.apply(update(false, lines(200, 50)));
    EXPECT_EQ(bar()->value(), bar()->maximum());

    // Even one step above the maximum counts as scrolled up, so the view must stop following the
    // end.
    bar()->setValue(bar()->maximum() - 1);  // the smallest step up
    const int distance = bar()->maximum() - bar()->value();
    view.apply(update(false, lines(250, 50)));
    EXPECT_EQ(bar()->maximum() - bar()->value(), distance);
    // Going from 300 lines to 100 shrinks the scroll range, so the old value could not simply be
    // kept.
    view.apply(update(true, lines(0, 100)));
    EXPECT_EQ(bar()->maximum() - bar()->value(), distance) << "a shorter new text keeps the distance too";
}

TEST_F(ConsoleTextViewTest, TheSelectionSurvivesUpdates) {
    view.apply(update(true, lines(0, 10)));
    QTextCursor selection(view.document());
    selection.setPosition(3);
    // characterCount includes the final block separator, so the last cursor position is one less:
    // ten lines of six characters with nine breaks between them end at 69.
    selection.setPosition(view.document()->characterCount() - 1, QTextCursor::KeepAnchor);  // to the very end
    view.setTextCursor(selection);
    const int end = selection.position();
    view.apply(update(false, lines(10, 5)));
    EXPECT_EQ(view.textCursor().anchor(), 3);
    EXPECT_EQ(view.textCursor().position(), end) << "appending does not grow the selection";

    view.apply(update(true, lines(0, 1)));
    EXPECT_EQ(view.textCursor().anchor(), 3);
    EXPECT_EQ(view.textCursor().position(), view.document()->characterCount() - 1) << "cut to the new text";
}

TEST_F(ConsoleTextViewTest, LinesOutsideTheBasicPlaneAreStyledToTheirEnd) {
    // Each emoji takes two UTF-16 units, so a style length counted in whole characters would stop
    // short of the line's end.
    const QString emoji = QStringLiteral("12:00:00.000 [info] [clock]: -- done \U0001F600\U0001F389\n");
    view.apply(update(true, lines(0, 2) + emoji));
    const QTextBlock last = view.document()->lastBlock();
    EXPECT_EQ(last.text() + "\n", emoji);
    QTextCursor end(last);
    // A cursor's charFormat describes the character before it, so at the end of the block it tells
    // the style of the last one.
    end.movePosition(QTextCursor::EndOfBlock);
    EXPECT_EQ(end.charFormat().font().pointSize(), ConsoleTextView::kFontPointSize);
    EXPECT_EQ(end.charFormat().font().weight(), QFont::Light);
    EXPECT_EQ(end.charFormat().font().family(), ConsoleTextView::consoleFont().family());
}

}  // namespace
