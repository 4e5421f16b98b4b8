#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include "Mini/MiniMainViewRules.h"
#include "Mini/MiniWindow.h"
#include "Util/ApplicationQuit.h"

namespace {

enum class Hook { none, declines, consumes };

struct Case {
    const char* name;
    Hook hook;
    bool reachesBaseHandling;
};

class MiniWindowKeys : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(MiniWindowKeys, HookIsAskedFirstAndConsumesOnlyWhenItSaysSo) {
    const Case& c = GetParam();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        MiniWindow window;
        int asked = 0;
        std::function<bool(QKeyEvent*)> hook;
        if (c.hook != Hook::none) {
            hook = [&asked, consumes = c.hook == Hook::consumes](QKeyEvent* event) {
                ++asked;
                EXPECT_EQ(event->key(), Qt::Key_Down);
                return consumes;
            };
        }
        (type == QEvent::KeyPress ? window.keyDownBlock : window.keyUpBlock) = hook;
        QKeyEvent event(type, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
        EXPECT_EQ(asked, c.hook == Hook::none ? 0 : 1);
        // The plain panel ignores keys, so an ignored event went on to it.
        EXPECT_EQ(!event.isAccepted(), c.reachesBaseHandling) << (type == QEvent::KeyPress ? "press" : "release");
    }
}

INSTANTIATE_TEST_SUITE_P(Hooks, MiniWindowKeys,
                         ::testing::Values(Case{"NoHook", Hook::none, true}, Case{"Declines", Hook::declines, true},
                                           Case{"Consumes", Hook::consumes, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(MiniWindow, OpensCentredInTheUpperThirdThenWhereItWasLeft) {
    MiniWindow window;
    window.show();
    const QRect area = window.screen()->availableGeometry();
    EXPECT_NEAR(window.geometry().center().x(), area.center().x(), 1);
    EXPECT_GE(window.y(), area.top());
    EXPECT_LT(window.y(), area.top() + area.height() / 3);

    window.close();
    window.move(window.pos() + QPoint(30, 20));
    const QPoint moved = window.pos();
    window.show();
    EXPECT_EQ(window.pos(), moved) << "only the first showing places the panel";
}

// At its first place the panel at full height stays on the screen's available area,
// whatever the screen and its panels: it ends at the area's bottom where it would run
// past it, at its place and width.
TEST(MiniWindow, AtFullHeightItsFirstPlaceEndsWithinTheScreen) {
    const int width = MiniWindow::kInitialWidth;
    const int full = MiniMainViewRules::kFullHeight;
    const int header = MiniMainViewRules::kHeaderHeight;
    const struct {
        const char* screen;
        QRect area;
        int height;
    } cases[] = {
        {"1024x600, a 28 px panel at the top", {0, 28, 1024, 572}, 477},
        {"1024x600, a 40 px panel at the bottom", {0, 0, 1024, 560}, 467},
        {"1024x600, no panel", {0, 0, 1024, 600}, full},
        {"800x480", {0, 0, 800, 480}, 400},
        {"1280x800, a 28 px panel at the top", {0, 28, 1280, 772}, full},
        {"1920x1080", {0, 0, 1920, 1080}, full},
        {"1024x600 right of a 1920x1080 screen", {1920, 0, 1024, 600}, full},
    };
    for (const auto& c : cases) {
        const QPoint place = MiniWindow::firstPlace(c.area, width);
        const QRect frame = MiniWindow::frameInside(place, {width, full}, header, c.area);
        EXPECT_EQ(frame, QRect(place, QSize(width, c.height))) << c.screen;
        EXPECT_TRUE(c.area.contains(frame)) << c.screen;
        EXPECT_EQ(frame.center().x(), c.area.center().x()) << c.screen;
    }
}

// A panel left low on the screen, or above its available area, is moved just enough
// for its header to show whole, and is no higher than the room left below its top.
TEST(MiniWindow, APanelLeftOutsideTheAreaIsMovedInForItsHeader) {
    const QRect area(0, 28, 1024, 572);  // ends at y = 600
    const int header = MiniMainViewRules::kHeaderHeight;
    const struct {
        const char* name;
        int top;
        int wanted;
        QRect frame;
    } cases[] = {
        {"room for all of it", 60, 496, {100, 60, 640, 496}},
        {"room for part of it", 300, 496, {100, 300, 640, 300}},
        {"room for less than the header", 590, 496, {100, 560, 640, 40}},
        {"its top past the bottom", 700, 184, {100, 560, 640, 40}},
        {"over the top panel", 10, 184, {100, 28, 640, 184}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MiniWindow::frameInside({100, c.top}, {640, c.wanted}, header, area), c.frame) << c.name;
    }
}

// Without a window manager that blurs behind it (as here) the panel is opaque, and
// its shape follows its size, so a panel that grows shows all of its rows.
TEST(MiniWindow, AnOpaquePanelIsShapedToItsRoundedOutlineAtEverySize) {
    MiniWindow window;
    EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground));
    window.show();
    for (const int height : {40, 472, 184}) {
        window.setFixedSize(MiniWindow::kInitialWidth, height);
        const QRegion shape = window.mask();
        EXPECT_TRUE(shape.contains(QPoint(MiniWindow::kInitialWidth / 2, height - 1))) << height;
        EXPECT_TRUE(shape.contains(QPoint(MiniWindow::kInitialWidth - 1, height / 2))) << height;
        EXPECT_FALSE(shape.contains(QPoint(0, height - 1))) << "a rounded corner, " << height;
    }
}

// Before it quits the application closes every window, and stays up if one refuses.
// The panel, which only hides when closed, lets the quit's close go; another window
// open beside it is closed too. A suite of its own: the quit ends the event loop.
TEST(MiniWindowQuit, TheApplicationQuitsWithThePanelOpenBesideAnotherWindow) {
    MiniWindow panel;
    QWidget other;
    panel.show();
    other.show();
    QTimer::singleShot(0, quitApplication);
    // A refused quit leaves the loop running: this ends it with another code.
    QTimer refused;
    refused.setSingleShot(true);
    QObject::connect(&refused, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    refused.start(60000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(applicationIsQuitting()) << "the flag lasts only while the windows close";
}
