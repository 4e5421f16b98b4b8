/*
 * Checks a switch's geometry, toggling, animation and disabled look. A press flips isOn and
 * reports it at once, while the knob position and the track colour follow over the duration.
 * Writing isOn directly has to be followed by applyState(), which jumps to the end of the
 * movement.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "UI/VxSwitchView.h"

TEST(VxSwitchView, KnobFramesFollowSizeAndBorder) {
    VxSwitchView view;
    view.resize(60, 30);
    // The knob is a square inside the border: 30 - 2 * 3 = 24 a side. When on, it sits at 60 - 3 -
    // 24 = 33; with a border of 5 it is 20 a side and sits at 35.
    EXPECT_EQ(view.offKnobFrame(), QRectF(3, 3, 24, 24));
    EXPECT_EQ(view.onKnobFrame(), QRectF(33, 3, 24, 24));
    view.borderSize = 5;
    EXPECT_EQ(view.onKnobFrame(), QRectF(35, 5, 20, 20));
}

TEST(VxSwitchView, PressTogglesAtOnceAndReportsTheNewState) {
    VxSwitchView view;
    view.resize(60, 30);
    std::vector<bool> reported;
    view.valueChanged = [&](bool on) { reported.push_back(on); };

    QTest::mousePress(&view, Qt::LeftButton);
    EXPECT_TRUE(view.isOn);
    EXPECT_EQ(reported, (std::vector<bool>{true}));
    QTest::mouseRelease(&view, Qt::LeftButton);
    EXPECT_EQ(reported.size(), 1u) << "only the press toggles";

    view.toggle();
    EXPECT_FALSE(view.isOn);
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST(VxSwitchView, AnimatesFromWhatIsShownAndApplyStateSnaps) {
    VxSwitchView view;
    view.resize(60, 30);
    view.duration = 10;  // long enough to stay mid-way while the test looks
    EXPECT_EQ(view.trackColor(), QColor(Qt::gray));

    view.toggle();
    // The animation needs the event loop to run, so wait until the knob has left 0 before reading
    // its position.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.knobPosition() > 0.0; }));
    const double shown = view.knobPosition();
    ASSERT_GT(shown, 0.0);
    ASSERT_LT(shown, 1.0);
    view.toggle();  // reversed mid-way: starts from the shown position, heads back
    EXPECT_FALSE(view.isOn);
    // Nothing runs the event loop between the two readings, so a difference would mean that the
    // reversal made the knob jump.
    EXPECT_DOUBLE_EQ(view.knobPosition(), shown);

    view.isOn = true;
    view.applyState();
    EXPECT_EQ(view.knobPosition(), 1.0);
    EXPECT_EQ(view.trackColor(), QColor(Qt::green));
}

TEST(VxSwitchView, ADisabledSwitchIsFadedAndTakesNoPress) {
    VxSwitchView view;
    view.resize(60, 30);
    view.offColor = QColor(Qt::darkGray);
    const auto drawn = [&view] {
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawChildren without the window background leaves the canvas transparent where the
        // switch paints nothing, so the alpha read below is the switch's own.
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    // The track where the knob is not, and the knob's middle.
    const QPoint track(view.width() - 8, view.height() / 2);
    // In the off state the knob covers x from 3 to 27, so its middle is at 15, well away from the
    // track sample at 60 - 8 = 52.
    const QPoint knob = view.offKnobFrame().center().toPoint();
    const QImage enabled = drawn();
    EXPECT_EQ(enabled.pixelColor(track), QColor(Qt::darkGray));
    EXPECT_EQ(enabled.pixelColor(knob), QColor(Qt::white));

    view.setEnabled(false);
    const QImage disabled = drawn();
    const QColor faded = disabled.pixelColor(track);
    EXPECT_NEAR(faded.alphaF(), VxSwitchView::kDisabledOpacity, 0.01);
    EXPECT_NEAR(faded.red(), QColor(Qt::darkGray).red(), 2);
    EXPECT_LT(disabled.pixelColor(knob).alpha(), 255);  // the faded knob on the faded track

    std::vector<bool> reported;
    view.valueChanged = [&](bool on) { reported.push_back(on); };
    QTest::mouseClick(&view, Qt::LeftButton);
    EXPECT_FALSE(view.isOn);
    EXPECT_TRUE(reported.empty());
}
