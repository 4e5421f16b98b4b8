#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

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
