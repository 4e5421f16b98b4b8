/*
 * Checks the widgets that react to the pointer, without a real pointer: the helpers send enter and
 * leave events straight to the widget. The button tests count clicks around the hover delay, the
 * view test records a published flag, and the image tests read single pixels to learn which tint
 * is in use. The appearance is shared by the whole process, so the test that turns dark mode on
 * also turns it off again.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QPainter>
#include <QTest>

#include "Extension/VxColor.h"
#include "Service/AppAppearance.h"
#include "UI/VxHoverActionButton.h"
#include "UI/VxHoverActionView.h"
#include "UI/VxImageButton.h"
#include "support/TimerWaits.h"

namespace {

void enter(QWidget& widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

// The black square covers pixels 2 to 5 on both axes. So (4, 4), read by centre(), lies on the
// glyph, and (0, 0) stays transparent.
QImage blackGlyph() {
    QImage glyph(8, 8, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter(&glyph).fillRect(2, 2, 4, 4, Qt::black);
    return glyph;
}

QColor centre(const QImage& image) { return image.pixelColor(4, 4); }

}  // namespace

TEST(VxHoverActionButton, ClicksOnlyAfterThePointerRests) {
    VxHoverActionButton button;
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });

    enter(button);
    EXPECT_TRUE(button.isHoverPending());
    EXPECT_EQ(clicks, 0) << "nothing before the cushion passes";
    EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks == 1; }));
    EXPECT_FALSE(button.isHoverPending());

    enter(button);  // passing over: leaving before the cushion cancels it
    leave(button);
    // Waiting for as long as a full cushion shows that the click was really cancelled and not
    // merely late.
    ASSERT_TRUE(passTimersDueWithin(VxHoverActionButton::kHoverCushionMs));
    EXPECT_EQ(clicks, 1);

    enter(button);  // a repeated enter restarts the single cushion
    enter(button);
    ASSERT_TRUE(passTimersDueWithin(VxHoverActionButton::kHoverCushionMs));
    // Two enters add just one click, from 1 to 2; a timer for each enter would have given 3.
    EXPECT_EQ(clicks, 2);
}

TEST(VxHoverActionButton, DisabledButtonStartsNoCushion) {
    VxHoverActionButton button;
    button.setEnabled(false);
    enter(button);
    EXPECT_FALSE(button.isHoverPending());
}

TEST(VxHoverActionView, PublishesWhetherThePointerIsInside) {
    VxHoverActionView view;
    std::vector<bool> seen;
    rx::Disposable subscription = view.isMouseIn.asObservable().subscribe([&seen](bool in) { seen.push_back(in); });
    enter(view);
    leave(view);
    subscription.dispose();
    // The leading false is the current value, delivered on subscribing; enter and leave add the
    // other two.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(VxImageButton, TintsOneSourceForRestHoverAndPress) {
    VxImageButton button;
    button.setImage(blackGlyph());
    button.normalColor = QColor(Qt::red);
    button.hoverColor = QColor(Qt::blue);
    button.activedColor = QColor(Qt::green);
    button.updateImages();

    // The source stays black after tinting, so each later tint can start from the same glyph.
    EXPECT_EQ(centre(button.origionalImage), QColor(Qt::black));
    EXPECT_EQ(centre(button.image()), QColor(Qt::red));
    EXPECT_EQ(centre(button.alternateImage()), QColor(Qt::green));
    EXPECT_EQ(button.image().pixelColor(0, 0).alpha(), 0) << "the glyph's shape is kept";

    std::vector<bool> mouseIn;
    // skip(1) drops the value delivered on subscribing, which leaves only the changes. The enter
    // on the disabled button must add none, hence two entries at the end.
    rx::Disposable subscription =
        button.mouseIn.asObservable().skip(1).subscribe([&](bool in) { mouseIn.push_back(in); });
    enter(button);
    EXPECT_EQ(centre(button.image()), QColor(Qt::blue));
    leave(button);
    EXPECT_EQ(centre(button.image()), QColor(Qt::red));
    button.setEnabled(false);
    enter(button);
    EXPECT_EQ(centre(button.image()), QColor(Qt::red)) << "a disabled button ignores the pointer";
    subscription.dispose();
    EXPECT_EQ(mouseIn, (std::vector<bool>{true, false}));
}

TEST(VxImageButton, WithoutAnImageEveryTintIsEmpty) {
    VxImageButton button;
    button.normalColor = QColor(Qt::red);
    button.hoverColor = QColor(Qt::blue);
    button.activedColor = QColor(Qt::green);
    button.updateImages();
    EXPECT_TRUE(button.image().isNull());
    EXPECT_TRUE(button.normalImage.isNull());
    EXPECT_TRUE(button.hoverImage.isNull());
    EXPECT_TRUE(button.alternateImage().isNull());
}

TEST(VxImageButton, RetintsOnAppearanceChangeUnlessLocked) {
    // The first colour is for light mode and the second for dark, as the blue expected below in
    // dark mode shows.
    const VxColor lightRedDarkBlue(QColor(Qt::red), QColor(Qt::blue));
    VxImageButton following;
    VxImageButton locked;
    for (VxImageButton* button : {&following, &locked}) {
        button->setImage(blackGlyph());
        button->normalColor = lightRedDarkBlue;
        button->updateImages();
    }
    // The lock is set after the light tint was made, so red in dark mode means that the image was
    // left as it was.
    locked.lockToApperance = Appearance::light;

    AppAppearance::shared().isDarkMode.accept(true);
    EXPECT_EQ(centre(following.image()), QColor(Qt::blue));
    EXPECT_EQ(centre(locked.image()), QColor(Qt::red));
    AppAppearance::shared().isDarkMode.accept(false);
    EXPECT_EQ(centre(following.image()), QColor(Qt::red));
}
