// The preferences window on screens of several sizes under panels, down to 1280x800 at a
// scale of 2 (640x400): every pane's window lies inside the screen's available area,
// frame included, with its buttons whole; a screen large enough leaves every pane its
// own size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QVariantAnimation>
#include <algorithm>

#include "Preferences/PreferPanes.h"
#include "Preferences/PreferWindowController.h"
#include "support/OffscreenScreen.h"

namespace {

constexpr const char* kScreenCase = "TAVO_TEST_SCREEN_CASE";

// Whether all of `widget` shows: nothing it lies in, up to its window, cuts it off.
bool showsWhole(const QWidget* widget) {
    for (const QWidget* outer = widget->parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
        if (!outer->rect().contains(QRect(widget->mapTo(outer, QPoint()), widget->size()))) return false;
        if (outer->isWindow()) break;
    }
    return true;
}

// The pane's shown buttons that stay in place: not those of a list or form that scrolls,
// nor a tab bar's own.
QList<QAbstractButton*> buttonsInPlace(QWidget* pane) {
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : pane->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(pane)) continue;
        bool inPlace = true;
        for (QWidget* outer = button->parentWidget(); outer != pane->parentWidget(); outer = outer->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(outer) || qobject_cast<QTabBar*>(outer)) inPlace = false;
        }
        if (inPlace) buttons << button;
    }
    return buttons;
}

void waitForTheResize(const PreferWindowController& preferences) {
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<QVariantAnimation*> resizing = preferences.findChildren<QVariantAnimation*>();
        return std::ranges::none_of(resizing, [](const QVariantAnimation* animation) {
            return animation->state() == QAbstractAnimation::Running;
        });
    }));
}

}  // namespace

TEST(PreferWindowOnScreens, EveryPaneFitsTheAvailableAreaWithItsButtonsWhole) {
    const struct {
        const char* screen;
        QRect area;
    } screens[] = {
        {"1024x600 under a 28 px panel", {0, 28, 1024, 572}},
        {"1024x600 between a 28 px panel and a 40 px task bar", {0, 28, 1024, 532}},
        {"800x480", {0, 0, 800, 480}},
        {"1280x800 under a 28 px panel", {0, 28, 1280, 772}},
        {"1920x1080 right of another screen", {1920, 0, 1920, 1080}},
        // 1280x800 at a scale of 2, with and without a 28 px panel; 1024x600 under a 49 px one.
        {"640x400", {0, 0, 640, 400}},
        {"640x400 under a 14 px panel", {0, 14, 640, 386}},
        {"1024x551", {0, 49, 1024, 551}},
    };
    for (const auto& c : screens) {
        QProcessEnvironment environment;
        environment.insert(kScreenCase, c.screen);
        QString output;
        const int code = runTestsOnOffscreenScreen(c.area, "PreferWindowOnThisScreen.*", environment, &output);
        EXPECT_EQ(code, 0) << c.screen << ":\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << c.screen << ":\n" << output.toStdString();
    }
}

// Run by the test above, on each of its screens.
TEST(PreferWindowOnThisScreen, EveryPaneFitsWithItsButtonsWhole) {
    if (!qEnvironmentVariableIsSet(kScreenCase)) GTEST_SKIP() << "run on its screens by PreferWindowOnScreens";
    SCOPED_TRACE(qEnvironmentVariable(kScreenCase).toStdString());
    const auto preferences = PreferWindowController::make({allPreferTabs().begin(), allPreferTabs().end()},
                                                          PreferPaneMaker::live(), currentAppearance);
    QWidget* window = preferences->window();
    const QRect area = window->screen()->availableGeometry();
    preferences->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto check = [&](PreferTab tab) {
        SCOPED_TRACE(caseName(tab).toStdString());
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        QWidget* pane = preferences->pane()->view();
        const QList<QAbstractButton*> buttons = buttonsInPlace(pane);
        // The General and Advanced panes are forms that scroll whole, buttons and all.
        if (tab != PreferTab::general && tab != PreferTab::advanced) {
            EXPECT_FALSE(buttons.isEmpty());
        }
        for (const QAbstractButton* button : buttons) {
            EXPECT_TRUE(showsWhole(button)) << button->text().toStdString();
            EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint()), button->size())))
                << button->text().toStdString();
        }
        // As high as the pane wants where the area holds that, else as high as the area; as wide
        // as it wants where the area holds that, else no wider than the area.
        const QSize wanted = PreferPaneMaker::live().make(tab)->view()->size();
        const int chrome = frame.height() - pane->height();  // the frame and the toolbar
        const int sides = frame.width() - pane->width();     // the frame
        const int least = pane->minimumSizeHint().expandedTo(pane->minimumSize()).height();
        EXPECT_EQ(frame.height(), std::max(chrome + least, std::min(chrome + wanted.height(), area.height())));
        if (chrome + wanted.height() <= area.height()) {
            EXPECT_EQ(pane->height(), wanted.height());
        }
        if (sides + wanted.width() <= area.width()) {
            EXPECT_EQ(pane->width(), wanted.width());
        }
    };
    check(PreferTab::general);
    for (const PreferTab tab : {PreferTab::plugins, PreferTab::menuBar, PreferTab::dock, PreferTab::advanced,
                                PreferTab::about, PreferTab::general}) {
        preferences->changeTab(tab, false);
        check(tab);
    }
    // Chosen in the toolbar, the window grows in steps to the same end.
    for (const PreferTab tab : {PreferTab::plugins, PreferTab::about, PreferTab::dock}) {
        preferences->changeTabFromSender(rawValue(tab));
        waitForTheResize(*preferences);
        check(tab);
    }
}
