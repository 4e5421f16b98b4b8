/*
 * Tests when a controller's panel opens, closes or stays, and which events it reports on the way.
 * The tests store the pin setting with setPrefer, then show windows or emit the application's own
 * signals, and read the panel's visibility. Event counts are compared with a count taken just
 * before the step, so events from earlier steps and tests do not matter.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "Mini/MiniWindowController.h"
#include "Util/PreferKey.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"

namespace {

// A controller whose content is a plain view, as before the main view exists.
class MiniWindowControllerTest : public ::testing::Test {
  protected:
    // Emits Qt's signal by hand: listeners react as to a real change, while
    // QGuiApplication::applicationState() itself stays as it was.
    static void applicationBecomes(Qt::ApplicationState state) {
        emit static_cast<QGuiApplication*>(QCoreApplication::instance())->applicationStateChanged(state);
    }

    // The order of these members matters: the folder must exist before the settings file's path is
    // made, and the settings before the controller that is given them. They are destroyed in
    // reverse, the controller first.
    QTemporaryDir folder;
    UserDefaults settings{folder.filePath("settings.json")};
    MiniWindowController controller{std::make_unique<VxViewController>(), settings};
};

}  // namespace

TEST_F(MiniWindowControllerTest, PinnedFollowsTheSettingWhileOpen) {
    // Just a stored boolean true pins the panel; the text "yes", the number 1 and an empty value
    // count as unpinned. The rows share one controller, so each change has to reach it as it is
    // stored.
    const std::vector<std::pair<QVariant, bool>> cases{
        {true, true}, {false, false}, {QStringLiteral("yes"), false}, {1, false}, {QVariant(), false}};
    for (const auto& [stored, pinned] : cases) {
        EXPECT_TRUE(setPrefer(settings, PreferKey::pinMini, stored));
        EXPECT_EQ(controller.pinned.value(), pinned) << stored.toString().toStdString();
    }
}

TEST_F(MiniWindowControllerTest, ResigningActiveClosesOnlyAnUnpinnedPanel) {
    struct Case {
        bool pinned;
        Qt::ApplicationState state;
        bool staysOpen;
        qsizetype resignEvents;
    };
    // Losing the active state is reported once whether or not the panel is pinned; the pin decides
    // only whether it stays open. Becoming active reports no resigning and closes nothing.
    const std::vector<Case> cases{{false, Qt::ApplicationInactive, false, 1},
                                  {true, Qt::ApplicationInactive, true, 1},
                                  {false, Qt::ApplicationHidden, false, 1},
                                  {false, Qt::ApplicationActive, true, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(setPrefer(settings, PreferKey::pinMini, c.pinned));
        const qsizetype shows = sentEventCount(QStringLiteral("miniWinShow"));
        controller.showWindow();
        EXPECT_EQ(sentEventCount(QStringLiteral("miniWinShow")), shows + 1);
        const qsizetype resigns = sentEventCount(QStringLiteral("appDidResignActive"));
        applicationBecomes(c.state);
        EXPECT_EQ(controller.window()->isVisible(), c.staysOpen) << c.pinned << " " << c.state;
        EXPECT_EQ(sentEventCount(QStringLiteral("appDidResignActive")), resigns + c.resignEvents);
        // Leaves the application active and the panel closed, so that the next row starts from the
        // same state.
        applicationBecomes(Qt::ApplicationActive);
        controller.close();
    }
}

TEST_F(MiniWindowControllerTest, TwoShowingsUseOneWindow) {
    controller.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    // An equal native id after closing and showing again means that the window was hidden and
    // reused, not made anew.
    const WId first = controller.window()->winId();
    const qsizetype closes = sentEventCount(QStringLiteral("miniWinClose"));
    controller.close();
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_EQ(sentEventCount(QStringLiteral("miniWinClose")), closes + 1);

    controller.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    EXPECT_EQ(controller.window()->winId(), first);
}

TEST_F(MiniWindowControllerTest, EveryClosingWindowIsReportedButMenus) {
    QWidget other;
    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    // The plain widget is unknown to the controller and its closing still counts, so miniWinClose
    // does not stand for the panel alone. The panel is closed here through its widget, not through
    // the controller, and is reported once all the same.
    const std::vector<std::pair<QWidget*, qsizetype>> cases{{controller.window(), 1}, {&other, 1}, {&menu, 0}};
    for (const auto& [window, reported] : cases) {
        window->show();
        const qsizetype before = sentEventCount(QStringLiteral("miniWinClose"));
        window->close();
        EXPECT_EQ(sentEventCount(QStringLiteral("miniWinClose")), before + reported)
            << window->metaObject()->className();
    }
}

TEST_F(MiniWindowControllerTest, SelectingATabWithoutTheMainViewOnlyLogs) {
    // Must exist before the call, as it collects what is logged from here on. The whole list is
    // compared, so a second info line would fail the test.
    LogCapture log;
    controller.selectTab(MiniTabIndex::news);
    EXPECT_EQ(log.texts(spdlog::level::info), QStringList{QStringLiteral("Select tab: news")});
}

TEST_F(MiniWindowControllerTest, AnotherWindowOpeningOrTakingTheKeysClosesOnlyAnUnpinnedPanel) {
    // The preferences and the console are plain windows; alerts are dialogs above the
    // panel, menus and tips go with it.
    struct Case {
        Qt::WindowType type;
        bool pinned;
        bool staysOpen;
    };
    // With the panel unpinned, a plain window closes it while a dialog or a tip does not; the
    // pinned row shows that the setting holds against a plain window too.
    const std::vector<Case> cases{
        {Qt::Window, false, false}, {Qt::Window, true, true}, {Qt::Dialog, false, true}, {Qt::ToolTip, false, true}};
    // Emitting the signal stands in for real keyboard focus, which the test then need not obtain
    // from the window system.
    const auto applicationFocuses = [](QWindow* window) {
        emit static_cast<QGuiApplication*>(QCoreApplication::instance())->focusWindowChanged(window);
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(setPrefer(settings, PreferKey::pinMini, c.pinned));
        QWidget other(nullptr, c.type);
        // Asking for the id creates the native window, so that other has a QWindow before it is
        // shown.
        other.winId();
        controller.showWindow();
        other.show();
        EXPECT_EQ(controller.window()->isVisible(), c.staysOpen) << "opened " << c.type << " " << c.pinned;

        // Shown before the panel, the window closes it when the keyboard goes to it.
        controller.showWindow();
        applicationFocuses(other.windowHandle());
        EXPECT_EQ(controller.window()->isVisible(), c.staysOpen) << "focused " << c.type << " " << c.pinned;
        // The panel is still open in the rows where it stays, and the next row must begin with it
        // closed.
        controller.close();
    }
    // The keyboard going nowhere, or to the panel itself, leaves it.
    EXPECT_TRUE(setPrefer(settings, PreferKey::pinMini, false));
    controller.showWindow();
    // Qt reports null when none of the application's windows has the focus.
    applicationFocuses(nullptr);
    applicationFocuses(controller.window()->windowHandle());
    EXPECT_TRUE(controller.window()->isVisible());
}
