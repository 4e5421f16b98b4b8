/*
 * Checks that a bar of tab buttons keeps its selection, the published tab and its title colours in
 * step. A click or a direct didTapButton call selects a tab and publishes it through
 * rxSelectedIndex, where the fixture's subscription collects it. The test that writes
 * selectedIndex itself must call refreshButtonTitles before it reads the colours.
 */
#include <gtest/gtest.h>

#include "Extension/VxColor.h"
#include "Mini/MiniTabView.h"

namespace {

// Looked up at each call rather than stored, so the expected colour is the one in force at the
// time of the check.
QColor highlighted() { return VxColor::named(u"Text-Highlight")->current(); }
QColor normal() { return VxColor::named(u"FG_3")->current(); }
QColor titleColour(const QPushButton* button) { return button->palette().color(QPalette::ButtonText); }

// The colour of each title, in the order fav, news, quick.
std::vector<QColor> titleColours(const MiniTabView& view) {
    return {titleColour(view.favButton()), titleColour(view.newsButton()), titleColour(view.quickButton())};
}

class MiniTabViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        subscription = view.rxSelectedIndex.asObservable().subscribe(
            [this](const MiniTabIndex& tab) { published.push_back(tab); });
        published.clear();  // the relay's replay of its current value
    }
    // Ends the subscription while published, which its callback appends to, still exists.
    void TearDown() override { subscription.dispose(); }

    MiniTabView view;
    std::vector<MiniTabIndex> published;
    rx::Disposable subscription;
};

}  // namespace

TEST_F(MiniTabViewTest, FreshBarHighlightsFavourites) {
    EXPECT_EQ(view.selectedIndex, MiniTabIndex::fav);
    EXPECT_EQ(view.rxSelectedIndex.value(), MiniTabIndex::fav);
    EXPECT_EQ(view.favButton()->text(), title(MiniTabIndex::fav));
    EXPECT_EQ(view.newsButton()->text(), title(MiniTabIndex::news));
    EXPECT_EQ(view.quickButton()->text(), title(MiniTabIndex::quick));
    EXPECT_EQ(titleColours(view), (std::vector<QColor>{highlighted(), normal(), normal()}));
    EXPECT_EQ(view.favButton()->focusPolicy(), Qt::NoFocus);
}

TEST_F(MiniTabViewTest, EachClickSelectsPublishesAndColours) {
    view.newsButton()->click();
    EXPECT_EQ(view.selectedIndex, MiniTabIndex::news);
    EXPECT_EQ(titleColours(view), (std::vector<QColor>{normal(), highlighted(), normal()}));
    view.newsButton()->click();
    view.quickButton()->click();
    // Three clicks give three entries, so a listener must expect the same tab twice in a row.
    EXPECT_EQ(published, (std::vector<MiniTabIndex>{MiniTabIndex::news, MiniTabIndex::news, MiniTabIndex::quick}))
        << "a click on the selected tab publishes again";
    EXPECT_EQ(titleColours(view), (std::vector<QColor>{normal(), normal(), highlighted()}));
}

TEST_F(MiniTabViewTest, ButtonWithoutAKnownTagSelectsFavourites) {
    // Two numbers that match no tab, a text instead of a number, and no tag at all: setting an
    // invalid QVariant leaves the button without the property.
    for (const QVariant& tag : {QVariant(7), QVariant(-1), QVariant(QStringLiteral("news")), QVariant()}) {
        // Moves the selection off favourites first, so that finding it there afterwards is the
        // stray button's doing.
        view.newsButton()->click();
        QPushButton stray;
        stray.setProperty(MiniTabView::kTagProperty, tag);
        // Called directly, as the stray button is not part of the bar and its click would reach
        // nobody.
        view.didTapButton(&stray);
        EXPECT_EQ(view.selectedIndex, MiniTabIndex::fav) << tag.toString().toStdString();
        EXPECT_EQ(published.back(), MiniTabIndex::fav);
    }
}

TEST_F(MiniTabViewTest, TabsWithoutAButtonHighlightNoTitle) {
    for (const MiniTabIndex tab : {MiniTabIndex::apps, MiniTabIndex::paste}) {
        // The bar starts with favourites highlighted, so the refresh also has to take that
        // highlight away.
        view.selectedIndex = tab;
        view.refreshButtonTitles();
        EXPECT_EQ(titleColours(view), (std::vector<QColor>{normal(), normal(), normal()}));
    }
}
